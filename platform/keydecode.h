// Turns the bytes a terminal sends for keys into the bytes a PC keyboard
// buffer holds: a character code, or 0 followed by the scan code for an
// extended key (arrows, F-keys, Alt with a letter, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

class KeyDecoder {
public:
    // Decode what can be decoded of the bytes so far; an escape sequence or a
    // UTF-8 character cut off at the end waits for the next bytes.
    void feed(const uint8_t* bytes, size_t count, std::deque<uint8_t>& keys);
    void feed(const std::string& bytes, std::deque<uint8_t>& keys) {
        feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys);
    }
    // Nothing more came in time: what is waiting is taken as it stands (a lone
    // Esc is the Esc key).
    void flush(std::deque<uint8_t>& keys);
    bool pending() const { return !pending_.empty(); }

private:
    // Each decodes the key at the front of pending_: used is how many bytes
    // it took; NeedMore when the bytes so far may be the start of a longer
    // sequence and final is false. decodeOne looks at the first byte and
    // hands the rest to the kind of sequence it starts.
    enum class Step { Done, NeedMore };
    Step decodeOne(size_t& used, std::deque<uint8_t>& keys, bool final);
    Step decodeEscape(size_t& used, std::deque<uint8_t>& keys, bool final);  // Esc, then a key or a sequence
    Step decodeCsi(size_t& used, std::deque<uint8_t>& keys, bool final);     // Esc [ ...
    Step decodeSs3(size_t& used, std::deque<uint8_t>& keys, bool final);     // Esc O ...
    Step decodeUtf8(size_t& used, std::deque<uint8_t>& keys, bool final);
    // Drops one byte of an overlong sequence; false when the sequence is over
    // and the byte is left to decode.
    bool skipOverlong();
    std::string pending_;
    bool skipping_ = false;
};

// The PC scan code of a key typed with Alt (Alt+A is 30, Alt+1 is 120), or 0.
uint8_t altScanCode(uint8_t ch);

}  // namespace platform
