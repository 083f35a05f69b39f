/*
 * Packs and unpacks data with LZSS matching over a 4096-byte window combined with adaptive Huffman
 * coding. The encoder finds the longest earlier match with MatchFinder's binary trees. It then
 * emits a literal byte or a match length as one of 314 symbols through AdaptiveTree, and for a
 * match adds the distance in a fixed prefix code. The decoder starts from the same window of
 * spaces at the same position. It updates an identical tree after each symbol in the same order,
 * so both sides stay in step without a transmitted table.
 */
#include "container/lzhuf.h"

#include <algorithm>
#include <array>
#include <memory>

#include "container/decompression_error.h"

namespace rz {

namespace {

constexpr int N = 4096;        // window size
constexpr int F = 60;          // longest match
constexpr int THRESHOLD = 2;   // a match must be longer than this
constexpr int NIL = N;         // "no node" in the search tree

// Symbols 0..255 are literal bytes; symbol 256 + k stands for a match of k + 3 bytes, so 313 means
// 60.
constexpr int N_CHAR = 256 - THRESHOLD + F;  // 314 symbols: 256 bytes and 58 match lengths
constexpr int T = N_CHAR * 2 - 1;            // nodes of the Huffman tree
constexpr int R = T - 1;                     // its root
constexpr unsigned MAX_FREQ = 0x8000;        // rebuild the tree when the root reaches this

// The fixed prefix code of the upper six bits of a match position: one code of 3 bits,
// three of 4, eight of 5, twelve of 6, twenty-four of 7 and sixteen of 8, assigned in
// canonical order. p_code holds each code left-aligned in a byte; d_code and d_len
// decode a byte that starts with a code.
struct PositionCode {
    std::array<std::uint8_t, 64> p_len{};
    std::array<std::uint8_t, 64> p_code{};
    std::array<std::uint8_t, 256> d_code{};
    std::array<std::uint8_t, 256> d_len{};

    // Assigns codes canonically: within one length each code is the previous plus one, and each
    // step to the next length shifts left. Each code fills every byte that begins with it, so
    // d_code and d_len cover all 256 byte values (1*32 + 3*16 + 8*8 + 12*4 + 24*2 + 16*1 = 256).
    constexpr PositionCode() {
        constexpr std::array<int, 6> counts{1, 3, 8, 12, 24, 16};  // lengths 3 to 8
        unsigned code = 0;
        int index = 0;
        for (int len = 3; len <= 8; ++len) {
            for (int k = 0; k < counts[static_cast<std::size_t>(len - 3)]; ++k) {
                const unsigned left = code << (8 - len);
                p_len[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(len);
                p_code[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(left);
                for (unsigned b = 0; b < (1u << (8 - len)); ++b) {
                    d_code[left + b] = static_cast<std::uint8_t>(index);
                    d_len[left + b] = static_cast<std::uint8_t>(len);
                }
                ++code;
                ++index;
            }
            code <<= 1;
        }
    }
};

constexpr PositionCode kPositionCode{};

// The adaptive Huffman tree shared by coder and decoder: both update it the same way
// after every symbol, so it never needs to be transmitted.
class AdaptiveTree {
public:
    // Nodes 0..N_CHAR-1 start as leaves of frequency 1, and each internal node j from N_CHAR to R
    // takes the pair i, i+1 as children. son_ values of T and above mark a leaf as symbol + T.
    // prnt_ beyond T maps each symbol to the node holding it. Frequencies stay ascending by node
    // index, which update relies on.
    AdaptiveTree() {
        for (int i = 0; i < N_CHAR; ++i) {
            freq_[i] = 1;
            son_[i] = i + T;
            prnt_[i + T] = i;
        }
        int i = 0;
        for (int j = N_CHAR; j <= R; ++j, i += 2) {
            freq_[j] = freq_[i] + freq_[i + 1];
            son_[j] = i;
            prnt_[i] = prnt_[i + 1] = j;
        }
        freq_[T] = 0xFFFF;  // sentinel for the search in update()
        // The root's parent is 0, which ends the upward walk in update.
        prnt_[R] = 0;
    }

    int rootChild() const { return son_[R]; }
    int son(int node) const { return son_[node]; }
    int leafOf(int symbol) const { return prnt_[symbol + T]; }
    int parent(int node) const { return prnt_[node]; }

    // Adds one to each frequency on the path from the symbol's node to the root. When an increment
    // would put a node above its right neighbour, the node first trades places with the last node
    // of its old frequency, carrying children and parent links along, so the order stays
    // ascending.
    void update(int symbol) {
        if (freq_[R] == MAX_FREQ) {
            rebuild();
        }
        int c = prnt_[symbol + T];
        do {
            const unsigned k = ++freq_[c];
            int l = c + 1;
            if (k > freq_[l]) {
                while (k > freq_[++l]) {
                }
                --l;
                freq_[c] = freq_[l];
                freq_[l] = k;

                const int i = son_[c];
                prnt_[i] = l;
                // Internal children come in pairs, so both get the new parent; a leaf entry is a
                // single slot.
                if (i < T) {
                    prnt_[i + 1] = l;
                }
                const int j = son_[l];
                son_[l] = i;
                prnt_[j] = c;
                if (j < T) {
                    prnt_[j + 1] = c;
                }
                son_[c] = j;
                c = l;
            }
            c = prnt_[c];
        } while (c != 0);
    }

private:
    // Halves the frequencies and rebuilds the tree from the leaves.
    void rebuild() {
        // Keeps only the leaves, moved to the front with frequencies halved and rounded up, so no
        // symbol drops to zero.
        int j = 0;
        for (int i = 0; i < T; ++i) {
            if (son_[i] >= T) {
                freq_[j] = (freq_[i] + 1) / 2;
                son_[j] = son_[i];
                ++j;
            }
        }
        // Rebuilds internal nodes by summing consecutive pairs and inserting each sum at its
        // sorted place, shifting later nodes up one slot.
        for (int i = 0, jj = N_CHAR; jj < T; i += 2, ++jj) {
            const unsigned f = freq_[i] + freq_[i + 1];
            freq_[jj] = f;
            int k = jj - 1;
            while (f < freq_[k]) {
                --k;
            }
            ++k;
            std::copy_backward(freq_.begin() + k, freq_.begin() + jj, freq_.begin() + jj + 1);
            freq_[k] = f;
            std::copy_backward(son_.begin() + k, son_.begin() + jj, son_.begin() + jj + 1);
            son_[k] = i;
        }
        for (int i = 0; i < T; ++i) {
            const int k = son_[i];
            if (k >= T) {
                prnt_[k] = i;
            } else {
                prnt_[k] = prnt_[k + 1] = i;
            }
        }
    }

    std::array<unsigned, T + 1> freq_{};
    std::array<int, T + N_CHAR> prnt_{};
    std::array<int, T> son_{};
};

// Reads bits from the most significant down. Past the end it delivers zeros and
// remembers that the coded data ran out.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    unsigned bit() {
        if (pos_ >= data_.size() * 8) {
            exhausted_ = true;
            return 0;
        }
        const unsigned b = (data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u;
        ++pos_;
        return b;
    }

    unsigned byte() {
        unsigned v = 0;
        for (int i = 0; i < 8; ++i) {
            v = (v << 1) | bit();
        }
        return v;
    }

    bool exhausted() const { return exhausted_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool exhausted_ = false;
};

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Writes the `length` highest bits of `code` (a 16-bit value).
    void put(int length, unsigned code) {
        for (int i = 0; i < length; ++i) {
            // Takes bits from bit 15 downwards, so codes are passed left-aligned in 16 bits.
            acc_ = static_cast<unsigned>((acc_ << 1) | ((code >> (15 - i)) & 1u));
            if (++count_ == 8) {
                out_.push_back(static_cast<std::uint8_t>(acc_));
                acc_ = 0;
                count_ = 0;
            }
        }
    }

    void flush() {
        if (count_ != 0) {
            // Pads the last byte with zero bits; the decoder may read them as symbols, and only
            // the declared size stops it.
            out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - count_)));
            acc_ = 0;
            count_ = 0;
        }
    }

private:
    std::vector<std::uint8_t>& out_;
    unsigned acc_ = 0;
    int count_ = 0;
};

// The binary search trees of the LZSS coder, one per first byte, over the window.
struct MatchFinder {
    // The window plus F - 1 bytes that mirror its start, so a comparison of up to F bytes never
    // wraps.
    std::array<std::uint8_t, N + F - 1> text{};
    std::array<int, N + 1> lson{};
    // Slots N+1..N+256 are the tree roots, one per first byte; index N is NIL, so writes through a
    // NIL child land in that spare slot.
    std::array<int, N + 257> rson{};
    std::array<int, N + 1> dad{};
    int matchPosition = 0;
    int matchLength = 0;

    MatchFinder() {
        for (int i = N + 1; i <= N + 256; ++i) {
            rson[i] = NIL;
        }
        for (int i = 0; i < N; ++i) {
            dad[i] = NIL;
        }
    }

    void insert(int r) {
        // Starting with cmp 1 sends the first step right from the root, so roots only use rson.
        int cmp = 1;
        const std::uint8_t* key = &text[static_cast<std::size_t>(r)];
        int p = N + 1 + key[0];
        rson[r] = lson[r] = NIL;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != NIL) {
                    p = rson[p];
                } else {
                    rson[p] = r;
                    dad[r] = p;
                    return;
                }
            } else {
                if (lson[p] != NIL) {
                    p = lson[p];
                } else {
                    lson[p] = r;
                    dad[r] = p;
                    return;
                }
            }
            int i = 1;
            for (; i < F; ++i) {
                cmp = key[i] - text[static_cast<std::size_t>(p + i)];
                if (cmp != 0) {
                    break;
                }
            }
            if (i > THRESHOLD) {
                // Positions are distances minus one: r 100 and p 90 give 9.
                const int position = ((r - p) & (N - 1)) - 1;
                // A longer match replaces the best; an equally long one replaces it only when it
                // is nearer.
                if (i > matchLength) {
                    matchPosition = position;
                    matchLength = i;
                    if (matchLength >= F) {
                        break;
                    }
                } else if (i == matchLength && position < matchPosition) {
                    matchPosition = position;
                }
            }
        }
        // Replace p by r: a full match makes the older node redundant.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = r;
        dad[rson[p]] = r;
        if (rson[dad[p]] == p) {
            rson[dad[p]] = r;
        } else {
            lson[dad[p]] = r;
        }
        // Marks p as out of the tree so a later remove(p) returns at once.
        dad[p] = NIL;
    }

    // Unlinks p from its tree; with two children, the rightmost node of the left subtree takes p's
    // place.
    void remove(int p) {
        if (dad[p] == NIL) {
            return;
        }
        int q;
        if (rson[p] == NIL) {
            q = lson[p];
        } else if (lson[p] == NIL) {
            q = rson[p];
        } else {
            q = lson[p];
            if (rson[q] != NIL) {
                do {
                    q = rson[q];
                } while (rson[q] != NIL);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = q;
            }
            rson[q] = rson[p];
            dad[rson[p]] = q;
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p) {
            rson[dad[p]] = q;
        } else {
            lson[dad[p]] = q;
        }
        dad[p] = NIL;
    }
};

// Shifts in path bits from leaf to root at the top, so the bit nearest the root ends highest. An
// odd node index marks the second child of a pair, which the decoder reaches as son(node + 1). The
// tree is updated only after the code is written, as the decoder does after reading.
void encodeSymbol(AdaptiveTree& tree, BitWriter& writer, int symbol) {
    unsigned code = 0;
    int length = 0;
    int k = tree.leafOf(symbol);
    // Walk from the leaf to the root; the bits come out last first.
    do {
        code >>= 1;
        if (k & 1) {
            code += 0x8000;
        }
        ++length;
        k = tree.parent(k);
    } while (k != R);
    writer.put(length, code);
    tree.update(symbol);
}

void encodePosition(BitWriter& writer, unsigned position) {
    // The upper six bits go in the fixed prefix code, the lower six as plain bits; both move to
    // the top of 16 bits for put.
    const unsigned upper = position >> 6;
    writer.put(kPositionCode.p_len[upper], unsigned{kPositionCode.p_code[upper]} << 8);
    writer.put(6, (position & 0x3Fu) << 10);
}

}  // namespace

std::vector<std::uint8_t> lzhufDecode(std::span<const std::uint8_t> coded, std::size_t size) {
    // Each decoded symbol costs at least one bit and yields at most F bytes.
    const std::size_t reachable = coded.size() * 8 * F;
    std::vector<std::uint8_t> out;
    out.reserve(std::min(size, reachable));
    if (size == 0) {
        return out;
    }

    auto tree = std::make_unique<AdaptiveTree>();
    // Spaces before r = N - F, as in the encoder's window, so early matches into that area decode
    // to spaces.
    std::array<std::uint8_t, N> window{};
    std::fill(window.begin(), window.begin() + (N - F), std::uint8_t{' '});
    unsigned r = N - F;
    BitReader reader(coded);

    while (out.size() < size) {
        int node = tree->rootChild();
        while (node < T) {
            node = tree->son(node + static_cast<int>(reader.bit()));
        }
        const int symbol = node - T;
        tree->update(symbol);
        if (symbol < 256) {
            // A literal decoded partly from bits past the end is dropped, and the size check below
            // then fails.
            if (reader.exhausted()) {
                break;
            }
            const auto c = static_cast<std::uint8_t>(symbol);
            out.push_back(c);
            window[r] = c;
            r = (r + 1) & (N - 1);
            continue;
        }

        // Reads the eight bits that begin the position code, then d_len - 2 more, so the low six
        // bits of i end up as the plain part. Example: a 3-bit code needs one extra bit, an 8-bit
        // code six.
        unsigned i = reader.byte();
        const unsigned upper = unsigned{kPositionCode.d_code[i]} << 6;
        int extra = kPositionCode.d_len[i] - 2;
        while (extra-- > 0) {
            i = (i << 1) + reader.bit();
        }
        if (reader.exhausted()) {
            break;
        }
        const unsigned position = upper | (i & 0x3Fu);
        // Undoes the encoder's distance minus one: r 100 and position 9 give from 90.
        const unsigned from = (r - position - 1) & (N - 1);
        const std::size_t length = static_cast<std::size_t>(symbol - 255 + THRESHOLD);
        // A match running past the declared size ends decoding and leads to the mismatch error.
        if (length > size - out.size()) {
            break;
        }
        // Bytes are copied one at a time through the window, so a match may overlap its own
        // output: position 0 with length 5 repeats the last byte five times.
        for (std::size_t k = 0; k < length; ++k) {
            const std::uint8_t c = window[(from + k) & (N - 1)];
            out.push_back(c);
            window[r] = c;
            r = (r + 1) & (N - 1);
        }
    }
    if (out.size() != size) {
        throw DecompressionError(unpack_error::kLzhSizeMismatch);
    }
    return out;
}

std::vector<std::uint8_t> lzhufEncode(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    if (data.empty()) {
        return out;
    }
    auto tree = std::make_unique<AdaptiveTree>();
    auto finder = std::make_unique<MatchFinder>();
    auto& text = finder->text;
    BitWriter writer(out);

    std::size_t in = 0;
    int s = 0;
    // The lookahead holds up to F input bytes from r = N - F, and the window before it is spaces,
    // as in the decoder.
    int r = N - F;
    std::fill(text.begin(), text.begin() + r, std::uint8_t{' '});
    int len = 0;
    for (; len < F && in < data.size(); ++len) {
        text[static_cast<std::size_t>(r + len)] = data[in++];
    }
    // Inserts the F strings before r, all spaces, so the first bytes can already match into that
    // area; inserting r last leaves its match in matchLength.
    for (int i = 1; i <= F; ++i) {
        finder->insert(r - i);
    }
    finder->insert(r);

    do {
        // Near the end of input the lookahead is shorter than F, so matches are cut to len.
        if (finder->matchLength > len) {
            finder->matchLength = len;
        }
        if (finder->matchLength <= THRESHOLD) {
            finder->matchLength = 1;
            encodeSymbol(*tree, writer, text[static_cast<std::size_t>(r)]);
        } else {
            encodeSymbol(*tree, writer, 255 - THRESHOLD + finder->matchLength);
            encodePosition(writer, static_cast<unsigned>(finder->matchPosition));
        }
        const int lastMatchLength = finder->matchLength;
        int i = 0;
        for (; i < lastMatchLength && in < data.size(); ++i) {
            const std::uint8_t c = data[in++];
            // s stays N - F behind r, so each consumed byte drops the oldest string and takes its
            // slot.
            finder->remove(s);
            text[static_cast<std::size_t>(s)] = c;
            if (s < F - 1) {
                text[static_cast<std::size_t>(s + N)] = c;  // mirror for comparisons across the end
            }
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            finder->insert(r);
        }
        // Once input runs out the lookahead shrinks by one per step, and nothing is inserted once
        // it is empty; the loop ends when len reaches 0.
        for (; i < lastMatchLength; ++i) {
            finder->remove(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len != 0) {
                finder->insert(r);
            }
        }
    } while (len > 0);
    writer.flush();
    return out;
}

}  // namespace rz
