#include "platform/xls/sst.h"

#include <algorithm>

#include "platform/xls/biffrecord.h"

namespace xls {

namespace {

// At most this many EXTSST entries, so that record stays small; a bucket holds at least 8 strings.
constexpr std::size_t kMaxBuckets = 128;
constexpr std::size_t kMinStringsPerBucket = 8;
constexpr std::size_t kStringHeader = 3;  // character count (2) and option byte (1)

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

struct Bucket {
    std::uint32_t streamOffset;  // of the bucket's first string
    std::uint16_t recordOffset;  // of the same string from the start of its record, header included
};

}  // namespace

std::uint32_t SharedStrings::add(std::u16string_view text) {
    ++uses_;
    const auto [it, added] =
        index_.try_emplace(std::u16string(text), static_cast<std::uint32_t>(texts_.size()));
    if (added) {
        texts_.push_back(&it->first);
    }
    return it->second;
}

void SharedStrings::write(Bytes& out) const {
    const std::size_t perBucket =
        std::max(kMinStringsPerBucket, (texts_.size() + kMaxBuckets - 1) / kMaxBuckets);
    std::vector<Bucket> buckets;

    std::size_t start = beginRecord(out, record::kSst);
    put32(out, uses_);
    put32(out, static_cast<std::uint32_t>(texts_.size()));
    auto room = [&] { return kMaxRecordData - recordDataSize(out, start); };
    auto continueRecord = [&] {
        endRecord(out, start);
        start = beginRecord(out, record::kContinue);
    };

    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const std::u16string_view text = *texts_[i];
        const bool compressed = fitsCompressed(text);
        const std::size_t unit = compressed ? 1 : 2;
        const std::uint8_t options = compressed ? 0x00 : 0x01;
        // A string never starts with its header alone at the end of a record.
        if (room() < kStringHeader + unit) {
            continueRecord();
        }
        if (i % perBucket == 0) {
            buckets.push_back(
                {static_cast<std::uint32_t>(out.size()), static_cast<std::uint16_t>(out.size() - start)});
        }
        put16(out, static_cast<std::uint32_t>(text.size()));
        put8(out, options);
        std::size_t done = 0;
        for (;;) {
            std::size_t count = std::min(room() / unit, text.size() - done);
            // A surrogate pair stays in one record.
            if (done + count < text.size() && count > 0 && isHighSurrogate(text[done + count - 1])) {
                --count;
            }
            putCharacters(out, text.substr(done, count), compressed);
            done += count;
            if (done == text.size()) {
                break;
            }
            // The rest of the characters go on in a CONTINUE record that repeats the option byte.
            continueRecord();
            put8(out, options);
        }
    }
    endRecord(out, start);

    start = beginRecord(out, record::kExtSst);
    put16(out, static_cast<std::uint32_t>(perBucket));
    for (const Bucket& bucket : buckets) {
        put32(out, bucket.streamOffset);
        put16(out, bucket.recordOffset);
        put16(out, 0);
    }
    endRecord(out, start);
}

}  // namespace xls
