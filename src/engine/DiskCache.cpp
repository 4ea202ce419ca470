/*
 * Keeps finished sprites and audio clips on disk, one file per resource path, and hands them back
 * on a later run. Each Store overload packs its object with Writer, and Write puts header, full
 * key and payload into a temporary file that is renamed over the target. LoadSprite and LoadClip
 * go the other way: Read checks folder, file, header, key and checksum, and Reader unpacks what
 * remains. Both directions need Usable, which works out its verdict once and keeps it. A failed
 * load gives null and a failed store keeps nothing, so a caller only has to make the object again.
 */
#include "engine/DiskCache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'C', 'H', 'C', 'A', 'C', 'H'};
constexpr std::uint32_t kFormat = 1;
// With both sides at most 16384, width times height times 4 stays within 2^30, so the size test in
// LoadSprite cannot overflow.
constexpr int kLargestSide = 1 << 14;
constexpr std::size_t kLargestEntry = std::size_t{64} << 20;  // larger files are not ours: not read, not written

// Copied to and from the file as raw memory, so field order, widths and the machine's byte order
// are the format itself. Changing any of them calls for a new kFormat, or old files would be
// misread.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t kind;
    std::uint64_t keyLength;
    std::uint64_t payloadLength;
    std::uint64_t checksum;
};

// Four independent lanes of 8 bytes (so the multiplications overlap), then the lanes and the
// length folded together. Every step is invertible, so any one changed word changes the sum.
std::uint64_t Checksum(std::string_view bytes, std::uint64_t seed) {
    // An odd multiplier has an inverse modulo 2^64; that and the shift being undoable make a step
    // reversible.
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
    auto step = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * kMultiplier;
        return h ^ (h >> 29);
    };
    // The lanes start apart so that a block of four equal words does not leave four equal lanes.
    std::uint64_t lane[4] = {seed, seed + 1, seed + 2, seed + 3};
    std::size_t i = 0;
    // With 100 bytes, three rounds of 32 go through the lanes and the last 4 bytes are folded in
    // singly below.
    for (; i + 32 <= bytes.size(); i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i + 8 * k, 8);
            lane[k] = step(lane[k], word);
        }
    // For inputs under 32 bytes the lanes still hold the seed, so the seed enters the sum even
    // then.
    std::uint64_t h = step(step(step(step(bytes.size(), lane[0]), lane[1]), lane[2]), lane[3]);
    for (; i < bytes.size(); ++i) h = step(h, static_cast<unsigned char>(bytes[i]));
    return h;
}

// The key's sum seeds the payload's, so one number covers both. Write and Read must both pass the
// full key here, not the caller's part of it.
std::uint64_t Checksum(std::string_view key, std::string_view payload) { return Checksum(payload, Checksum(key, 0x243f6a8885a308d3ull)); }

// Plain values in and out of a payload, each read checked against what is left.
class Writer {
public:
    // Appends the value's own bytes, so T must be plain data without pointers. The argument's type
    // decides the width on disk, which is why callers cast to fixed-size integers.
    template <class T>
    Writer& Put(const T& value) {
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    Writer& Bytes(const void* data, std::size_t n) {
        // An empty container may hand over a null pointer; nothing is appended then.
        if (n > 0) out.append(static_cast<const char*>(data), n);
        return *this;
    }
    // A 32-bit length and then the characters, with no terminator: "oak" takes 4 + 3 = 7 bytes.
    Writer& Text(std::string_view s) { return Put(static_cast<std::uint32_t>(s.size())).Bytes(s.data(), s.size()); }
    std::string out;
};

// Views a buffer it does not own, which must outlive it. The payload carries no type marks, so
// reads must follow the order and types of the matching Store.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    template <class T>
    bool Get(T& value) {
        return Bytes(&value, sizeof value);
    }
    bool Bytes(void* data, std::size_t n) {
        if (n > in_.size()) return false;
        if (n > 0) std::memcpy(data, in_.data(), n);
        in_.remove_prefix(n);
        return true;
    }
    bool Text(std::string& s) {
        std::uint32_t n = 0;
        // The length is held against what is left before assigning, so a damaged one cannot ask
        // for a huge string. The four length bytes are already consumed on that failure, hence
        // callers give up at the first false.
        if (!Get(n) || n > in_.size()) return false;
        s.assign(in_.data(), n);
        in_.remove_prefix(n);
        return true;
    }
    std::size_t left() const { return in_.size(); }

private:
    std::string_view in_;
};

// Unset, empty and relative values all count as absent, so CacheFolder moves on to its next
// choice.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// A name a file system takes, readable, with a hash so that paths that read alike stay apart.
std::string FileName(std::string_view path) {
    std::string name;
    // "ui/oak" and "ui.oak" both become "ui.oak" here; the hash of the unaltered path tells them
    // apart. The cast is needed because isalnum is undefined for negative char values.
    for (char c : path) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '.';
    char hash[20];
    std::snprintf(hash, sizeof hash, "-%08x", static_cast<unsigned>(Checksum(path, 0) & 0xffffffffu));
    // At most 80 characters plus 9 for the hash. Should two paths still share a name, the full key
    // inside the file differs and the entry reads as a miss.
    return name.substr(0, 80) + hash;
}

}  // namespace

std::filesystem::path CacheFolder() {
    if (const char* dir = std::getenv("ORCHARD_CACHE_DIR"); dir && *dir) return dir;
    if (auto xdg = AbsoluteFromEnvironment("XDG_CACHE_HOME")) return *xdg / "orchard";
    if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".cache" / "orchard";
    // The constructor turns writing off for an empty folder, and Usable refuses it.
    return {};
}

DiskCache::DiskCache(std::filesystem::path folder, std::string program)
    : folder_(std::move(folder)), program_(std::move(program)), writable_(!folder_.empty()) {}

std::string DiskCache::ProgramIdentity() {
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return "unknown program";
    // A rebuild changes size or time, so older entries stop matching and are replaced as their
    // pictures are stored again.
    return "program " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

namespace {

// Whether `folder` is this user's alone; `why` says what is wrong otherwise.
bool OwnFolder(const std::filesystem::path& folder, std::string& why) {
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder fails the next test.
    if (::lstat(folder.c_str(), &st) != 0) {
        why = "it cannot be read";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "it is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = "another user owns it";
        return false;
    }
    // Reading by others is accepted: mode 0755 passes, 0775 does not.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        why = "others may write it";
        return false;
    }
    return true;
}

// ".<entry>.<pid>.<n>.tmp": the writer's process id, or 0 for a name of another form.
long WriterOf(const std::string& name) {
    if (name.size() < 6 || name.front() != '.' || !name.ends_with(".tmp")) return 0;
    // ".oak.bin.4321.7.tmp" loses ".tmp", the last dot then precedes 7 and the one before it
    // precedes 4321, which is returned.
    const std::string rest = name.substr(0, name.size() - 4);
    const auto n = rest.rfind('.');
    if (n == std::string::npos || n == 0) return 0;
    const auto p = rest.rfind('.', n - 1);
    if (p == std::string::npos || p == 0) return 0;
    const std::string pid = rest.substr(p + 1, n - p - 1);
    // Nine digits at most keep the number within a 32-bit process id.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtol(pid.c_str(), nullptr, 10);
}

}  // namespace

bool DiskCache::Usable() const {
    if (usable_ >= 0) return usable_ == 1;
    // Set to no before the checks, so each early return below leaves a lasting refusal and the
    // warning is logged once.
    usable_ = 0;
    if (folder_.empty()) return false;
    std::error_code ec;
    // Only the last folder is made with mode 0700. Neither result is tested, since OwnFolder
    // judges whatever is there afterwards.
    if (!std::filesystem::exists(folder_, ec)) {
        std::filesystem::create_directories(folder_.parent_path(), ec);
        ::mkdir(folder_.c_str(), 0700);
    }
    std::string why;
    if (!OwnFolder(folder_, why)) {
        if (log_) log_->Warning("picture cache " + folder_.string() + " is not used (" + why + "); pictures are made in memory");
        return false;
    }
    usable_ = 1;
    // Temporary files whose writer is gone stay for good otherwise.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const long pid = WriterOf(entry.path().filename().string());
        // Signal 0 delivers nothing and only asks whether the process exists. Other errors, such
        // as a process of another user, keep the file.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
    }
    return true;
}

std::filesystem::path DiskCache::FileFor(std::string_view path) const { return folder_ / (FileName(path) + ".bin"); }

// The whole string is stored and compared, so a change of program, path or key makes the entry a
// miss.
std::string DiskCache::FullKey(std::string_view path, std::string_view key) const {
    std::string full = program_;
    full += '\n';
    full += path;
    full += '\n';
    full += key;
    return full;
}

// Reads the entry for `path` into `data` (not mapped: a file cut short under a mapping would
// crash the reader); false when there is none that is whole and made for this key.
bool DiskCache::Read(Kind kind, std::string_view path, std::string_view key, Buffer& data, std::string_view& payload) const {
    // On success `payload` points into `data`, so the caller must keep `data` while it uses the
    // view.
    if (!Usable()) return false;
    // Never a link, never a FIFO or device: the open does not block and the file must be regular.
    const std::filesystem::path file = FileFor(path);
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) Ignored(file, "it is a link");
        return false;
    }
    struct stat st {};
    std::size_t size = 0;
    // Asks about the open descriptor, so the answer concerns the very file read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Ignored(file, "it is not a regular file");
    } else if (static_cast<unsigned long long>(st.st_size) > kLargestEntry) {
        Ignored(file, "it is too large");
    } else if (st.st_size >= static_cast<off_t>(sizeof(Header))) {
        // `size` leaves zero only here and returns to it after a short read, so one test after the
        // close covers these failures.
        size = static_cast<std::size_t>(st.st_size);
        data = std::make_unique_for_overwrite<char[]>(size);  // filled by the read, no zeroes first
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, data.get() + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != size) size = 0;
    }
    ::close(fd);
    if (size < sizeof(Header)) return false;
    Header h;
    std::memcpy(&h, data.get(), sizeof h);
    const std::string full = FullKey(path, key);
    // Each subtraction comes after the test that keeps it from wrapping. A 1000-byte file with a
    // 40-byte header and a 60-byte key must state a payload of 900.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat || h.kind != static_cast<std::uint32_t>(kind) ||
        h.keyLength != full.size() || size - sizeof h < full.size() || h.payloadLength != size - sizeof h - full.size())
        return false;
    const std::string_view storedKey(data.get() + sizeof h, full.size());
    payload = std::string_view(data.get() + sizeof h + full.size(), h.payloadLength);
    // The key is compared first, so the payload is summed only for a matching entry.
    return storedKey == full && Checksum(storedKey, payload) == h.checksum;
}

void DiskCache::Ignored(const std::filesystem::path& file, std::string_view why) const {
    // One flag serves all entries: after the first message the rest are skipped silently.
    if (toldEntry_ || !log_) return;
    toldEntry_ = true;
    log_->Warning("picture cache entry " + file.string() + " is ignored (" + std::string(why) + "); the picture is made again");
}

void DiskCache::Write(Kind kind, std::string_view path, std::string_view key, const std::string& payload) {
    // Half the read limit leaves 32 MiB for header and key, so that Read will not find the file
    // too large.
    if (!writable_ || payload.size() > kLargestEntry / 2) return;
    if (!Usable()) {
        writable_ = false;
        return;
    }
    std::error_code ec;
    const std::string full = FullKey(path, key);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.kind = static_cast<std::uint32_t>(kind);
    h.keyLength = full.size();
    h.payloadLength = payload.size();
    h.checksum = Checksum(full, payload);
    const std::filesystem::path target = FileFor(path);
    // A name of this process's own: another copy of the game may be writing the same entry.
    const std::filesystem::path temp =
        folder_ / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(++written_) + ".tmp");
    // A new file of our own, never one that a link at that name points to.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        // When fdopen fails the descriptor is still ours to close; otherwise fclose does it.
        if (fd >= 0) ::close(fd);
        // Failing to create a file ends writing for this run, while a failed write below loses
        // just this entry.
        writable_ = false;
        return;
    }
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(full.data(), 1, full.size(), f) == full.size() &&
              std::fwrite(payload.data(), 1, payload.size(), f) == payload.size();
    // fclose comes first in the expression so that it runs even after a failed write. It also
    // flushes buffered bytes, so its result counts.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) std::filesystem::remove(temp, ec);
}

std::shared_ptr<const Sprite> DiskCache::LoadSprite(std::string_view path, std::string_view key) const {
    Buffer data;
    std::string_view payload;
    if (!Read(Kind::Sprite, path, key, data, payload)) return nullptr;
    Reader in(payload);
    auto sprite = std::make_shared<Sprite>();
    std::int32_t w = 0, h = 0;
    // What is left must be exactly four bytes per pixel, tested before the image is allocated: 64
    // by 32 needs 8192.
    if (!in.Text(sprite->name) || !in.Get(sprite->size.x) || !in.Get(sprite->size.y) || !in.Get(w) || !in.Get(h) || w <= 0 ||
        h <= 0 || w > kLargestSide || h > kLargestSide || in.left() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return nullptr;
    auto image = std::make_shared<Image>(w, h);
    in.Bytes(image->pixels.data(), image->pixels.size() * 4);
    sprite->image = std::move(image);
    return sprite;
}

void DiskCache::Store(std::string_view path, std::string_view key, const Sprite& sprite) {
    // LoadSprite refuses sizes of zero or less, so such a sprite is not written at all.
    if (!sprite.image || sprite.image->width <= 0 || sprite.image->height <= 0) return;
    const Image& image = *sprite.image;
    Writer out;
    // The order and types here must mirror LoadSprite.
    out.Text(sprite.name).Put(sprite.size.x).Put(sprite.size.y).Put(static_cast<std::int32_t>(image.width));
    out.Put(static_cast<std::int32_t>(image.height)).Bytes(image.pixels.data(), image.pixels.size() * 4);
    Write(Kind::Sprite, path, key, out.out);
}

std::shared_ptr<const AudioClip> DiskCache::LoadClip(std::string_view path, std::string_view key) const {
    Buffer data;
    std::string_view payload;
    if (!Read(Kind::Clip, path, key, data, payload)) return nullptr;
    Reader in(payload);
    auto clip = std::make_shared<AudioClip>();
    std::int32_t rate = 0;
    std::uint64_t count = 0;
    // Comparing the count with half the bytes left, instead of doubling it, keeps a damaged count
    // from overflowing. Ten bytes left need a count of 5; eleven are refused.
    if (!in.Text(clip->name) || !in.Get(clip->length) || !in.Get(rate) || !in.Get(count) || rate <= 0 ||
        count != in.left() / 2 || in.left() % 2 != 0)
        return nullptr;
    clip->sampleRate = rate;
    clip->samples.resize(count);
    in.Bytes(clip->samples.data(), count * 2);
    return clip;
}

void DiskCache::Store(std::string_view path, std::string_view key, const AudioClip& clip) {
    Writer out;
    out.Text(clip.name).Put(clip.length).Put(static_cast<std::int32_t>(clip.sampleRate)).Put(static_cast<std::uint64_t>(clip.samples.size()));
    out.Bytes(clip.samples.data(), clip.samples.size() * 2);
    Write(Kind::Clip, path, key, out.out);
}

}  // namespace engine
