// Another user's program in a folder both may write keeps swapping a file's
// name with a link that leads out of the drive (or with a fifo): the
// services must never read or write the file outside, nor hang.
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "dos_fixture.h"

namespace ks::test {
namespace {

class NameSwapper {
 public:
  NameSwapper(const std::string& a, const std::string& b) {
    thread_ = std::thread([this, a, b] {
      while (!stop_) ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    });
  }
  ~NameSwapper() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class SwappedNames : public DosTest {
 protected:
  SwappedNames() {
    WriteHostFile(c("GO.BAT"), "user text\r\n");
    WriteHostFile(tmp / "outside/SECRET.TXT", "secret\r\n");
    std::filesystem::create_symlink(tmp / "outside/SECRET.TXT", c("LINK"));
  }
};

TEST_F(SwappedNames, ALoadNeverReadsTheFileOutside) {
  NameSwapper swap(c("GO.BAT"), c("LINK"));
  for (int i = 0; i < 500; ++i) {
    std::string text;
    if (dos->ReadTextFile("C:\\GO.BAT", text)) {
      ASSERT_EQ(text, "user text\r\n") << "load " << i;
    }
  }
}

TEST_F(SwappedNames, ASaveNeverWritesTheFileOutside) {
  {
    NameSwapper swap(c("GO.BAT"), c("LINK"));
    for (int i = 0; i < 500; ++i) {
      dos->WriteTextFile("C:\\GO.BAT", "new " + std::to_string(i) + "\r\n", false);
      ASSERT_EQ(ReadHostFile(tmp / "outside/SECRET.TXT"), "secret\r\n") << "save " << i;
    }
  }
}

TEST_F(SwappedNames, AReadNeverWaitsOnAFifo) {
  ASSERT_EQ(::mkfifo(c("PIPE").c_str(), 0644), 0);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 500; ++i) {
      std::string text;
      dos->ReadTextFile("C:\\GO.BAT", text);
    }
    done = true;
  });
  {
    NameSwapper swap(c("GO.BAT"), c("PIPE"));
    for (int tenths = 0; tenths < 100 && !done; ++tenths) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!done) {
    // Let the waiting read go before failing.
    for (const char* name : {"GO.BAT", "PIPE"}) {
      const int fd = ::open(c(name).c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  reader.join();
  EXPECT_TRUE(done.load()) << "a read waited for a fifo's writer";
}

}  // namespace
}  // namespace ks::test
