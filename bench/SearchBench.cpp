// One search of the search screen over 10,000 generated titles (title points, fuzzy people and tags, the
// collation order), against lower-casing and comparing the same texts with ICU alone; search_over_icu is the
// ratio of the two times.
#include <benchmark/benchmark.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/SearchBehaviour.hpp"
#include "runtime/Runtime.hpp"
#include "time/Random.hpp"

namespace {

using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using Orlind::App::Screens::SearchBehaviour;

constexpr int kTitles = 10000;

// Builds the same kind of record for each index: the id comes from the index, the names and tags
// from random picks. Several names hold letters outside ASCII (Ü, Å, é, ß), so lower-casing them
// takes more than a byte-wise shift.
std::vector<std::shared_ptr<TitleData>> Catalogue() {
    const std::vector<std::string> first = {"Moon", "Little", "Red",   "Sleepy", "Brave", "Quiet",
                                            "Über", "Åse's",  "Night", "Golden", "Tiny",  "Wild"};
    const std::vector<std::string> second = {"Garden", "Lighthouse", "Boots", "Fox",  "Whale",  "Owl",
                                             "Brücke", "Forest",     "Train", "Kite", "Island", "Dragon"};
    const std::vector<std::string> people = {"Sofia Lind", "Maja Holm",  "Else Kjær", "Nina Berg",  "Ole Berg",
                                             "Léa Moreau", "Jonas Weiß", "Anna",      "Lena Fjord", "Émile Roux"};
    const std::vector<std::string> tags = {"night",   "plants",  "sea",    "friendship", "rain",    "play",
                                           "animals", "bedtime", "winter", "music",      "colours", "counting"};
    // Seeded before the first pick, so the picks start from the same state on each run and timings
    // compare like with like.
    host::Random::Seed(47);
    std::vector<std::shared_ptr<TitleData>> titles;
    titles.reserve(kTitles);
    // The upper bound must be exclusive: an index equal to the size would read past the end. The
    // text is returned by value, so records share no strings with the lists.
    auto pick = [](const std::vector<std::string>& from) {
        return from[host::Random::Range(0, static_cast<int>(from.size()))];
    };
    for (int i = 0; i < kTitles; ++i) {
        auto t = std::make_shared<TitleData>();
        t->Id = "title-" + std::to_string(i);
        TranslationData en;
        en.Title = "The " + pick(first) + " " + pick(second) + " " + std::to_string(i % 97);
        t->Translations = std::map<std::string, TranslationData>{{"en", en}};
        t->Authors = {pick(people)};
        // Indices 0, 3, 6 and so on get a second author; the picks are independent, so it can be
        // the same name again.
        if (i % 3 == 0)
            t->Authors.push_back(pick(people));
        t->Illustrators = {pick(people)};
        t->Tags = {pick(tags), pick(tags), pick(tags)};
        t->OriginCountryIds = std::vector<std::string>{"dk"};
        titles.push_back(std::move(t));
    }
    return titles;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

icu::UnicodeString Lower(const std::string& text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    s.toLower(icu::Locale::getRoot());
    return s;
}

void BM_SearchTenThousandTitlesAgainstIcuAlone(benchmark::State& state) {
    host::Runtime rt;
    const auto titles = Catalogue();
    // Already in lower case. It occurs only in titles that drew "Moon", about one in twelve, and
    // equals no person or tag.
    const std::vector<std::string> words = {"moon"};
    const icu::UnicodeString word = Lower(words[0]);
    double searchTime = 0, icuTime = 0;
    size_t found = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto matches = SearchBehaviour::GetTitleMatches(titles, words);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
        auto t1 = std::chrono::steady_clock::now();
        // The reference: every text the search reads, lower-cased and compared with the word by ICU alone.
        size_t hits = 0;
        for (const auto& t : titles) {
            // indexOf gives -1 for no match, so the comparison adds 0 or 1; "the moon garden 5"
            // gives 4 and counts once. Reading begin() needs at least one translation, which
            // Catalogue provides.
            hits += Lower(t->Translations->begin()->second.Title).indexOf(word) >= 0;
            for (const auto* list : {&t->Authors, &t->Illustrators, &t->Tags})
                for (const auto& text : *list)
                    hits += Lower(text) == word;
        }
        benchmark::DoNotOptimize(hits);
        auto t2 = std::chrono::steady_clock::now();
        searchTime += Seconds(t1 - t0);
        icuTime += Seconds(t2 - t1);
        // Only the search half is reported as the iteration's time; the ICU pass shows up in the
        // ratio alone.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    // A ratio of the two sums, so long iterations weigh more: 30 ms of search against 15 ms of ICU
    // gives 2.
    state.counters["search_over_icu"] = searchTime / icuTime;
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchTenThousandTitlesAgainstIcuAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
