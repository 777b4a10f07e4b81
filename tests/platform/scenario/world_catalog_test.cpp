#include "platform/scenario/world_catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace roam::platform {
namespace {

// What Find hands out stays valid while more worlds are added, and a second world of a
// name already taken is refused rather than replacing the first.
TEST(WorldCatalogTest, EntriesStayPutAndDuplicatesAreRefused) {
  ASSERT_TRUE(WorldCatalog::Add({"catalog-first", "the first", {}, 0, 0}));
  const WorldDefinition* first = WorldCatalog::Find("catalog-first");
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(WorldCatalog::Add({"catalog-more-" + std::to_string(i), "more", {}, 0, 0}));
  }
  EXPECT_EQ(WorldCatalog::Find("catalog-first"), first);
  EXPECT_EQ(first->description, "the first");

  EXPECT_FALSE(WorldCatalog::Add({"catalog-first", "an impostor", {}, 1, 1}));
  EXPECT_EQ(WorldCatalog::Find("catalog-first"), first);
  EXPECT_EQ(first->description, "the first");
  EXPECT_EQ(first->worldScene, 0);
  EXPECT_EQ(WorldCatalog::Find("catalog-absent"), nullptr);
}

}  // namespace
}  // namespace roam::platform
