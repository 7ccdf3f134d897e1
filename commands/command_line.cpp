#include "commands/command_line.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/analysis.h"
#include "platform/processors.h"
#include "platform/standard_input.h"

namespace commands {

std::optional<rules::PayoffTable> parsePays(std::string_view text) {
    rules::PayoffTable pays{};
    size_t at = 0;
    for (int i = 0; i < 10; ++i) {
        const size_t comma = text.find(',', at);
        if ((i < 9) != (comma != std::string_view::npos)) return std::nullopt;
        std::string_view item = text.substr(at, i < 9 ? comma - at : std::string_view::npos);
        if (!item.empty() && item[0] == '+') item.remove_prefix(1);
        int32_t v = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return std::nullopt;
        pays[static_cast<size_t>(i)] = v;
        at = comma + 1;
    }
    return pays;
}

std::optional<double> parseDollars(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view cents = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // "0.25", ".25", "25", "25.5": digits on at least one side of the point.
    if (whole.size() > 12 || cents.size() > 2 || !digits(whole) || !digits(cents)) return std::nullopt;
    if (whole.empty() && cents.empty()) return std::nullopt;
    if (point != std::string_view::npos && cents.empty()) return std::nullopt;
    double v = 0;
    for (char c : whole) v = v * 10 + (c - '0');
    double c = 0;
    for (char d : cents) c = c * 10 + (d - '0');
    return v + c / (cents.size() == 2 ? 100 : cents.size() == 1 ? 10 : 1);
}

std::optional<int> parseMinPair(std::string_view text) {
    if (text == "10") return 9;
    if (text.size() != 1) return std::nullopt;
    static const std::string_view ranks = "23456789TJQKA";
    const size_t r = ranks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    if (r == std::string_view::npos) return std::nullopt;
    return static_cast<int>(r) + 1;
}

std::optional<int> parseCoins(std::string_view text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '5') return std::nullopt;
    return text[0] - '0';
}

namespace {

std::optional<long> wholeUpTo(std::string_view text, long most) {
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 || v > most) return std::nullopt;
    return v;
}

}  // namespace

std::optional<long> parseHands(std::string_view text) { return wholeUpTo(text, kMostHands); }

std::optional<long> parseLast(std::string_view text) { return wholeUpTo(text, 10000); }

std::optional<strategy::Tier> parseTier(std::string_view text) {
    for (int t = 0; t < strategy::kTiers; ++t)
        if (text == strategy::tierName(static_cast<strategy::Tier>(t))) return static_cast<strategy::Tier>(t);
    return std::nullopt;
}

std::optional<OtherRules> parseOtherRules(std::string_view text) {
    OtherRules r;
    if (text.empty()) return std::nullopt;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('/', at), text.size());
        const std::string_view item = text.substr(at, end - at);
        const size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        const bool valued = eq != std::string_view::npos;
        if (!valued && key == "generous") {
            r.preset = OtherRules::Preset::generous;
        } else if (!valued && key == "stingy") {
            r.preset = OtherRules::Preset::stingy;
        } else if (valued && key == "pays" && rules::findPayTable(value)) {
            r.payTable = rules::findPayTable(value);
            r.pays.reset();
        } else if (valued && key == "pays" && parsePays(value)) {
            r.pays = parsePays(value);
            r.payTable = nullptr;
        } else if (valued && key == "bonus" && parseDollars(value)) {
            r.bonus = parseDollars(value);
        } else if (valued && key == "min-pair" && parseMinPair(value)) {
            r.minPairRank = parseMinPair(value);
        } else if (valued && key == "coins" && parseCoins(value)) {
            r.coins = parseCoins(value);
        } else if (valued && key == "coin" && parseDollars(value) && rules::isCoinValue(*parseDollars(value))) {
            r.coinValue = parseDollars(value);
        } else {
            return std::nullopt;
        }
        at = end + 1;
    }
    return r;
}

std::optional<PaysGiven> parsePaysGiven(std::string_view text) {
    if (const rules::NamedPayTable* t = rules::findPayTable(text)) return PaysGiven{t->payoffs, t};
    if (const auto pays = parsePays(text)) return PaysGiven{*pays, nullptr};
    return std::nullopt;
}

rules::TableRules rulesBeforePays(const CommandLine& line) {
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    rules::ReadRulesFile();
    rules::TableRules r = rules::tableRules;
    if (line.coinValue) r.coinValue = *line.coinValue;
    return r;
}

rules::TableRules withPays(rules::TableRules r, const PaysGiven* pays, const CommandLine& line) {
    if (pays && pays->table) r = rules::withPayTable(r, *pays->table);
    else if (pays) r.payoffs = pays->payoffs;
    if (line.bonus) r.jackpotBonus = *line.bonus;
    if (line.minPairRank) r.minPairRank = static_cast<uint8_t>(*line.minPairRank);
    return r;
}

const rules::TableRules& readRulesInForce(const CommandLine& line) {
    const rules::TableRules before = rulesBeforePays(line);
    rules::tableRules = withPays(before, line.pays.empty() ? nullptr : &line.pays.front(), line);
    return rules::tableRules;
}

std::string joinedWords(const CommandLine& line) {
    std::string text;
    for (const std::string& w : line.words) {
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
}

unsigned threadsOf(const CommandLine& line) {
    const unsigned threads = platform::threadsFor(line.threads);
    analysis::setDefaultThreads(threads);
    return threads;
}

bool readsStandardInput(const CommandLine& line) { return line.words.size() == 1 && line.words[0] == "-"; }

int refuse(const std::string& what) {
    std::fprintf(stderr, "gemdraw: %s\n", what.c_str());
    return 2;
}

namespace {

constexpr size_t kMaxLine = 4096;  // bytes of one input line, its end not counted

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

}  // namespace

namespace {

// The answers to a share of a round of lines, written as they will be
// shown: `between` before each good line's answer, "error: " before a bad
// one's, each ended.
struct Answered {
    std::string text;
    size_t firstGood = std::string::npos;  // where the first good answer's `between` starts
    bool anyBad = false;
};

void answerLine(const LineAnswer& answer, std::string_view line, unsigned worker, std::string_view between,
                Answered& into) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) return;
    const size_t at = into.text.size();
    into.text += between;
    if (answer(line, into.text, worker)) {
        if (into.firstGood == std::string::npos) into.firstGood = at;
    } else {
        into.text.replace(at, between.size(), "error: ");
        into.anyBad = true;
    }
    into.text += '\n';
}

// The whole lines of a piece of the input, each answered in turn; one of
// more than kMaxLine bytes is not read.
void answerLines(const LineAnswer& answer, std::string_view text, unsigned worker, std::string_view between,
                 Answered& into) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.size() > kMaxLine) {
            into.text += "error: line too long\n";
            into.anyBad = true;
        } else {
            answerLine(answer, line, worker, between, into);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// A piece of the input, answered by whichever thread takes it. Apart from
// the others in memory: the thread writes its answers' length at every line.
struct alignas(128) Piece {
    std::string_view text;  // whole lines, in the block read
    Answered answers;
    bool done = false;
};

// The threads of a run, answering pieces in the order they come, while the
// caller writes the answered ones in that order: no thread waits for the
// others, only the writer for the piece it writes next.
struct Crew {
    const LineAnswer& answer;
    std::string_view between;
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable work, answered;
    std::deque<Piece*> waiting;  // not yet taken, in order
    bool stop = false;

    Crew(const LineAnswer& a, std::string_view b, unsigned workers) : answer(a), between(b) {
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back([this, w] {
                for (;;) {
                    Piece* p = nullptr;
                    {
                        std::unique_lock<std::mutex> l(lock);
                        work.wait(l, [&] { return stop || !waiting.empty(); });
                        if (waiting.empty()) return;
                        p = waiting.front();
                        waiting.pop_front();
                    }
                    answerLines(answer, p->text, w, between, p->answers);
                    const std::lock_guard<std::mutex> l(lock);
                    p->done = true;
                    answered.notify_all();
                }
            });
    }
    ~Crew() {
        {
            const std::lock_guard<std::mutex> l(lock);
            stop = true;
        }
        work.notify_all();
        for (auto& t : threads) t.join();
    }
};

// Where the piece of about pieceBytes that begins the text ends: at a line
// end, or with the text.
size_t pieceEnd(std::string_view text, size_t pieceBytes) {
    if (text.size() <= pieceBytes) return text.size();
    const size_t end = text.find('\n', pieceBytes);
    return end == std::string_view::npos ? text.size() : end + 1;
}

}  // namespace

int answerEachLine(const LineAnswer& answer, unsigned threads, std::string_view between, size_t pieceBytes) {
    threads = std::max(threads, 1u);
    pieceBytes = std::max<size_t>(pieceBytes, 256);
    platform::widenStandardOutputPipe();
    std::vector<char> in(1 << 20);
    std::string pending;  // the line so far, when it spans blocks
    pending.reserve(kMaxLine + 1);
    bool anyBad = false, anyGood = false;
    bool tooLong = false;  // skipping the rest of a long line
    // A piece's answers, as they go out: the first good answer of the run
    // has nothing before it.
    auto write = [&](Answered& a) {
        if (a.text.empty()) return;
        const std::string_view text = a.text;
        if (!anyGood && a.firstGood != std::string::npos) {
            std::fwrite(text.data(), 1, a.firstGood, stdout);
            const std::string_view rest = text.substr(a.firstGood + between.size());
            std::fwrite(rest.data(), 1, rest.size(), stdout);
        } else {
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
        anyGood = anyGood || a.firstGood != std::string::npos;
        anyBad = anyBad || a.anyBad;
        a.text.clear();
        a.firstGood = std::string::npos;
        a.anyBad = false;
    };
    Answered now;  // what this thread answers itself
    // Several pieces of a block go to the crew; pieces written are used
    // again, their buffers grown already.
    std::unique_ptr<Crew> crew;
    std::deque<std::unique_ptr<Piece>> inFlight;  // handed to the crew, in order
    std::vector<std::unique_ptr<Piece>> spare;
    // Written in order, each once answered; while more come, only as many
    // wait as keep the threads busy.
    auto writeInFlight = [&](size_t leave) {
        while (inFlight.size() > leave) {
            Piece* p = inFlight.front().get();
            {
                std::unique_lock<std::mutex> l(crew->lock);
                crew->answered.wait(l, [&] { return p->done; });
            }
            write(p->answers);
            spare.push_back(std::move(inFlight.front()));
            inFlight.pop_front();
        }
    };
    // Whole lines, as pieces of about pieceBytes cut at line ends.
    auto answerText = [&](std::string_view text) {
        if (threads == 1 || text.size() <= pieceBytes) {
            // Alone, a piece at a time as well: the answers to a whole block
            // can be a hundred times its size, grown and copied as they come.
            while (!text.empty()) {
                const size_t cut = pieceEnd(text, pieceBytes);
                answerLines(answer, text.substr(0, cut), 0, between, now);
                write(now);
                text.remove_prefix(cut);
            }
            return;
        }
        if (!crew) crew = std::make_unique<Crew>(answer, between, threads);
        while (!text.empty()) {
            const size_t cut = pieceEnd(text, pieceBytes);
            std::unique_ptr<Piece> p;
            if (spare.empty()) {
                p = std::make_unique<Piece>();
            } else {
                p = std::move(spare.back());
                spare.pop_back();
            }
            p->text = text.substr(0, cut);
            p->done = false;
            text.remove_prefix(cut);
            {
                const std::lock_guard<std::mutex> l(crew->lock);
                crew->waiting.push_back(p.get());
            }
            crew->work.notify_one();
            inFlight.push_back(std::move(p));
            if (inFlight.size() >= 2 * size_t{threads}) writeInFlight(threads);
        }
        writeInFlight(0);
    };
    for (;;) {
        // What has come is answered before waiting for more.
        std::fflush(stdout);
        const size_t n = platform::readStandardInput(in.data(), in.size());
        if (n == 0) break;
        std::string_view block(in.data(), n);
        // The rest of a line begun in a block before.
        if (tooLong || !pending.empty()) {
            const size_t nl = block.find('\n');
            const std::string_view piece = block.substr(0, nl);
            if (tooLong) {
                tooLong = nl == std::string_view::npos;
            } else if (pending.size() + piece.size() > kMaxLine) {
                std::fputs("error: line too long\n", stdout);
                anyBad = true;
                tooLong = nl == std::string_view::npos;
                pending.clear();
            } else {
                pending.append(piece);
                if (nl != std::string_view::npos) {
                    answerLines(answer, pending, 0, between, now);
                    write(now);
                    pending.clear();
                }
            }
            block.remove_prefix(nl == std::string_view::npos ? block.size() : nl + 1);
        }
        // The whole lines, then the start of one that goes on.
        const size_t last = block.rfind('\n');
        const size_t whole = last == std::string_view::npos ? 0 : last + 1;
        if (whole > 0) answerText(block.substr(0, whole));
        const std::string_view rest = block.substr(whole);
        if (rest.size() > kMaxLine) {
            std::fputs("error: line too long\n", stdout);
            anyBad = true;
            tooLong = true;
        } else {
            pending.assign(rest);
        }
    }
    if (!pending.empty()) {
        answerLines(answer, pending, 0, between, now);
        write(now);
    }
    std::fflush(stdout);
    return anyBad ? 2 : 0;
}

}  // namespace commands
