#pragma once

namespace trivert {

// A file of the run that every ending must close: the input reader and the
// scene writer. close() may raise RunFailure; the file counts as closed after
// it all the same.
class ClosableFile {
 public:
  virtual ~ClosableFile() = default;
  virtual bool is_open() const = 0;
  virtual void close() = 0;
};

}  // namespace trivert
