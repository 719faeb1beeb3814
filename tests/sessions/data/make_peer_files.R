# Writes the peer_r_*.txt/.csv and peer_euro_dates.csv files of the wopen_peer_files transcript
# as R writes them (Rscript make_peer_files.R in this folder).
df <- data.frame(s = c(10.5, 20.25, 30), x = c(1L, 2L, 3L), g = c("a", "b", "c"))
write.table(df, "peer_r_rownames.txt", sep = "\t")
df2 <- data.frame(s = c(10.5, 20.25, 30), x = c(1L, 2L, NA), g = c("a b", "b", "c"))
write.table(df2, "peer_r_space.txt")
q <- data.frame(id = 1:4, t = c('say "hi"', "plain", "C:\\dir", "C:\\dir\\"))
write.table(q, "peer_r_escape.csv", sep = ",", row.names = FALSE)
v <- data.frame(a = c(1, Inf, -Inf, NaN, NA), b = 1:5)
write.csv(v, "peer_r_inf.csv", row.names = FALSE)
n <- data.frame(1:2, 3:4, 5:6, 7:8)
names(n) <- c("a_very_long_column_name_of_forty_chars_x", "x", "x", "X")
write.csv(n, "peer_r_names.csv", row.names = FALSE)
e <- data.frame(d = format(as.Date(c("1973-05-01", "2001-12-13")), "%d.%m.%Y"), v = c(1.5, 2.25),
                t = c("x", "y"))
write.csv2(e, "peer_euro_dates.csv", row.names = FALSE)
days <- as.Date(c("1973-05-01", "2001-12-13"))
write.csv(data.frame(d = format(days, "%m/%d/%Y"), v = c(1.5, 2.25)), "peer_us_slashes.csv", row.names = FALSE)
