# Peer of bench_report_record: the same rich text (left by the benchmark in
# $TMPDIR/kestrix-report-bench.rtf) compressed with gzip and written to a file, then read back
# and expanded, one run. Run: Rscript bench/report_record_r.R
path <- file.path(Sys.getenv("TMPDIR", "/tmp"), "kestrix-report-bench.rtf")
bytes <- readBin(path, "raw", file.info(path)$size)
out <- tempfile()
t <- system.time({
  packed <- memCompress(bytes, type = "gzip")
  writeBin(packed, out)
  back <- readBin(out, "raw", file.info(out)$size)
  text <- memDecompress(back, type = "gzip")
})
stopifnot(identical(text, bytes))
cat(sprintf("rtf %d bytes, gzip %d bytes, elapsed %.3f s\n", length(bytes), length(packed), t[["elapsed"]]))
unlink(out)
