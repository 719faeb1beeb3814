# Times saveRDS (compressed, the default) and readRDS of the worksheet-file benchmark's data: a
# binary file of little-endian doubles, column after column. Prints the median write and read
# times in seconds of three runs, then the median read time of the same data saved uncompressed. Usage: Rscript worksheet_file_rds.R <file> <rows> <columns>
args <- commandArgs(trailingOnly = TRUE)
rows <- as.integer(args[2])
k <- as.integer(args[3])
v <- readBin(args[1], what = "double", n = rows * k, endian = "little")
df <- as.data.frame(matrix(v, nrow = rows))
out <- tempfile(fileext = ".rds")
w <- replicate(3, system.time(saveRDS(df, out))[["elapsed"]])
r <- replicate(3, system.time(readRDS(out))[["elapsed"]])
stopifnot(identical(readRDS(out), df))
saveRDS(df, out, compress = FALSE)
u <- replicate(3, system.time(readRDS(out))[["elapsed"]])
unlink(out)
cat(median(w), median(r), median(u), "\n")
