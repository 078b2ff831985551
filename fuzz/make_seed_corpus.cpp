// Writes the fuzzer's seed corpus: writer output for each record class in several list shapes, and
// hand-written batches in forms the writer never uses. Run once and commit the result:
//   build-fuzz/fuzz/make_seed_corpus fuzz/corpus
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/TransformPackage.h"
#include "sync/VolumePackage.h"
#include "sync/nrbf/NrbfStream.h"

namespace {

std::string directory;
int written = 0;

void Save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(directory + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++written;
}

template <class T>
void SaveShapes(const std::string& name, const std::vector<T>& records) {
    Save(name + "-empty", BatchCodec<T>::Encode(std::span<const T>(), 4, 2).Value());
    Save(name + "-one", BatchCodec<T>::Encode(std::span(records).first(1), 4, 1).Value());
    Save(name + "-full", BatchCodec<T>::Encode(records, records.size(), 9).Value());
    Save(name + "-sparse", BatchCodec<T>::Encode(records, 300, 40).Value());
}

void SaveHandWritten() {
    using nrbf::Stream;
    Stream forward;  // records before the array, the list last, ClassWithId first in list order
    forward.Prelude().Position(5, 1, 2, 3).ClassWithId(4, 5).F32(4).F32(5).F32(6);
    forward.Array(3, nrbf::kDisk, 2).Ref(4).Ref(5).List(1, nrbf::kDisk, 3, 2).End();
    Save("disk-forward", forward.bytes);

    Stream inlined;  // records inline in the array, every null form
    inlined.Prelude().ListClass(1, nrbf::kReda).Array(3, nrbf::kReda, 9).Position(4, 1, 2, 3, nrbf::kReda);
    inlined.Null().Nulls256(3).Nulls(4).I32(1).I32(0).End();
    Save("reda-inline", inlined.bytes);

    Stream chat;  // texts by reference both ways, a null run over both members
    chat.Prelude().List(1, nrbf::kChat, 3, 3).Array(3, nrbf::kChat, 3).Ref(4).Ref(5).Ref(6);
    chat.ChatClass(4).String(20, "Bo").Ref(30).ClassWithId(5, 4).Ref(20).String(21, "yes");
    chat.ClassWithId(6, 4).Nulls256(2).String(30, "hello").End();
    Save("chat-references", chat.bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    directory = argv[1];
    SaveShapes<DiskPositionPackage>("disk", {{0.1f, 0.0f, -0.3f}, {0.2f, 0.0f, -0.2f}, {0.3f, 0.01f, -0.1f}});
    SaveShapes<PiecesPositionPackage>("pieces", {{0.05f, 0.0f, 0.05f}, {0.06f, 0.0f, 0.04f}});
    SaveShapes<RedaPositionPackage>("reda", {{0.0f, 0.0f, 0.0f}, {0.0f, -0.1f, 0.0f}});
    SaveShapes<TransformPackage>("hand", {{0.0f, 0.1f, -0.3f, 90.0f}, {0.01f, 0.1f, -0.3f, 95.5f}});
    SaveShapes<ChatPackage>("chat", {{"Ann", "hi"}, {"Ann", std::nullopt}, {"Ann", "hi"}, {std::nullopt, ""}});
    SaveShapes<VolumePackage>("volume", {{0.5f}, {1.7f}, {0.1f}});
    SaveHandWritten();
    std::printf("wrote %d seed batches to %s\n", written, directory.c_str());
    return 0;
}
