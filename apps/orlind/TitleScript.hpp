#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "ScriptRunner.hpp"
#include "app/flows/titleloading/TitleOpening.hpp"

namespace host {
class Runtime;
}
class BookScript;

// The lines of `orlind run` that stand in for the details screen until it exists:
//   open "TITLE_ID"              opens a title of the catalogue as the details screen does and waits until
//                                its first page was entered
//   expect title "TITLE_ID"      waits until that title, opened by the app itself (the intro), has entered
//                                its first page
//   exit back|library|restart    asks the open title, however it was opened, to close with that reason and
//                                prints the reason; after restart a title opened by `open` opens again from
//                                its beginning
// A title that the book itself closes (its exit node, its end page) is reported at the next line.
class TitleScript {
public:
    TitleScript(ScriptRunner& runner, host::Runtime& runtime, std::ostream& out, BookScript& book);
    ~TitleScript();
    TitleScript(const TitleScript&) = delete;
    TitleScript& operator=(const TitleScript&) = delete;

    ScriptRunner::Commands Commands();
    // Why the book lines cannot run now, or nothing while a title is open.
    std::optional<std::string> Closed();

private:
    std::optional<int> Run(const std::vector<std::string>& words, int line);
    int Open(const std::string& id, int line);
    int Exit(const std::string& how, int line);
    int ExpectTitle(const std::string& id, int line);
    // Waits for the opening's first page; 0, or the failed line's status.
    int Opened(int line, int before);
    // Reports a close that finished since the last line and routes as the details screen does; gives the
    // opening back when the title restarts.
    std::optional<Orlind::App::TitleOpening> ReportClose();
    bool Pump(const std::function<bool()>& done);

    ScriptRunner& runner_;
    host::Runtime& runtime_;
    std::ostream& out_;
    BookScript& book_;
    std::optional<Orlind::App::TitleOpening> opening_;
    // The page entries counted when the latest title's book runtime started.
    int entriesAtStart_ = 0;
    host::EventToken started_;
};
