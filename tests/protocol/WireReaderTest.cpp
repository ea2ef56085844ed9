/*
 * Covers reading and writing packed binary records, with most cases placed at the edge of the
 * buffer. Short input to the reader or to copyRecord() gives zeros plus a flag or a false result,
 * whereas the packet helpers refuse a block that does not fit whole. A block is a four-byte head,
 * data size then type, followed by its data.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "protocol/PacketHelper.h"
#include "protocol/WireReader.h"

using prototest::Bytes;

TEST(WireReader, ReadsInOrderAndZeroFillsPastTheEnd) {
    const std::vector<uint8_t> bytes = Bytes().u16(0x1234).u8(7).u8(0xAA);
    CWireReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.read<uint16_t>(), 0x1234);
    EXPECT_EQ(reader.read<uint8_t>(), 7);
    EXPECT_FALSE(reader.isShort());
    // Only one byte is left: the 32-bit read takes it and zero-fills the rest.
    EXPECT_EQ(reader.read<uint32_t>(), 0xAAu);
    EXPECT_TRUE(reader.isShort());
    EXPECT_EQ(reader.remaining(), 0u);
    // Reading on after the end stays harmless and keeps giving zeros.
    EXPECT_EQ(reader.read<uint64_t>(), 0u);
}

TEST(WireReader, CopyRecordZeroesWhatTheRecordLacks) {
    // Packing makes the record 6 bytes with b at offset 2; padding would move b to offset 4 and
    // break the match with the wire bytes.
    struct [[gnu::packed]] Pair {
        uint16_t a;
        uint32_t b;
    };
    const std::vector<uint8_t> bytes = Bytes().u16(5).u16(0x0102);
    // Starting from all ones shows that the missing upper half of b is really cleared: 0x00000102,
    // not 0xFFFF0102.
    Pair pair{0xFFFF, 0xFFFFFFFF};
    EXPECT_FALSE(copyRecord(bytes.data(), bytes.size(), pair));
    EXPECT_EQ(pair.a, 5);
    EXPECT_EQ(static_cast<uint32_t>(pair.b), 0x0102u);  // a copy: the field is misaligned
    const std::vector<uint8_t> whole = Bytes().u16(5).u32(9);
    EXPECT_TRUE(copyRecord(whole.data(), whole.size(), pair));
    EXPECT_EQ(static_cast<uint32_t>(pair.b), 9u);
}

TEST(PacketHelper, WritesBlocksUntilTheCapacityIsReached) {
    uint8_t buffer[16] = {};
    CSendPacketHelper writer(buffer, sizeof(buffer));
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(writer.AddPacket(data, 6, 9));   // 10 bytes
    EXPECT_FALSE(writer.AddPacket(data, 3, 2));  // 10 + 7 > 16: nothing written
    // The refused block did not move the write position, so 10 + 4 + 2 still fits.
    EXPECT_TRUE(writer.AddPacket(data, 2, 3));   // exactly 16
    EXPECT_EQ(writer.GetDataSize(), 16);
    const std::vector<uint8_t> expected =
        Bytes().u16(6).u16(9).raw({1, 2, 3, 4, 5, 6}).u16(2).u16(3).raw({1, 2});
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 16), expected);
}

TEST(PacketHelper, ReaderStopsAtTheEndAndAtABlockRunningPastIt) {
    const std::vector<uint8_t> bytes = Bytes().block(10, {7, 8}).block(4, {}).u16(50).u16(3).u8(1);
    CRecvPacketHelper reader(bytes.data(), static_cast<uint16_t>(bytes.size()));
    tagDataDescribe describe{};
    auto* first = static_cast<const uint8_t*>(reader.GetData(describe));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(describe.wDataDescribe, 10);
    EXPECT_EQ(first[1], 8);
    // A null result alone does not mean the end; the type tells an empty block (4) from a stop
    // (0).
    EXPECT_EQ(reader.GetData(describe), nullptr);  // an empty block: no data, type kept
    EXPECT_EQ(describe.wDataDescribe, 4);
    EXPECT_EQ(reader.GetData(describe), nullptr);  // claims 50 bytes, has 1
    EXPECT_EQ(describe.wDataDescribe, 0);
    EXPECT_EQ(describe.wDataSize, 0);

    // A head cut by the end of the record is not read.
    const std::vector<uint8_t> cut = Bytes().u16(1).u8(10);
    // Three bytes cannot hold the four-byte head.
    CRecvPacketHelper tail(cut.data(), static_cast<uint16_t>(cut.size()));
    EXPECT_EQ(tail.GetData(describe), nullptr);
    EXPECT_EQ(describe.wDataDescribe, 0);
}
