// The book engine library; its component types register themselves in their own source files.
