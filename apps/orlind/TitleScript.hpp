#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "ScriptRunner.hpp"
#include "app/flows/titleloading/BookLoader.hpp"

namespace host {
class Runtime;
}
class BookScript;

// The lines of `orlind run` that open and close titles:
//   open "TITLE_ID"              selects a title of the catalogue, shows its details screen and presses its
//                                main button (continue, when the title has a saved reading), again once a
//                                download it started has ended, and waits until its first page was entered
//   expect title "TITLE_ID"      waits until that title, opened by the app itself (the intro) or by a tap on
//                                a button, has entered its first page; like open, says when it resumed
//   exit back|library|restart    asks the open title, however it was opened, to close with that reason and
//                                prints the reason; the details screen goes on from there, and after restart
//                                a title it opened opens again from its beginning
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
    // Waits for the first page of the title the details screen plays; 0, or the failed line's status.
    int Opened(const std::string& id, bool resumed, int line, int before);
    // Reports the closes of titles played from the details screen since the last line.
    void ReportClose();
    bool Pump(const std::function<bool()>& done);

    ScriptRunner& runner_;
    host::Runtime& runtime_;
    std::ostream& out_;
    BookScript& book_;
    // A title opened by `open` is open; the details screen's closes reported so far.
    bool opened_ = false;
    int closesSeen_ = 0;
    // The page entries counted when the latest title's book runtime started, and whether it resumed a saved
    // reading.
    int entriesAtStart_ = 0;
    bool resumedAtStart_ = false;
    host::EventToken started_;
};
