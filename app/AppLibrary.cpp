// The app shell library: services, interface toolkit and screens.
