# R's side of bench/peers.py, run as a whole process in the benchmark's data folder.
#   Rscript peers_r.R prepare           writes the data files both programs read (text) and R's
#                                       own copies (uncompressed .rds)
#   Rscript peers_r.R preparecsv        writes the comma-separated files of the wopen job
#   Rscript peers_r.R prepareproject K  writes the project job's lists of K data frames
#   Rscript peers_r.R preparelarge      writes the life data of 10^7 rows and R's data frames of
#                                       4 normal columns (10^6 and 10^7 rows)
#   Rscript peers_r.R kmeanscheck NAME  prints TRUE when R's default k-means (Hartigan-Wong) ends
#                                       in the clusters of MacQueen's passes from the same centres
#   Rscript peers_r.R load NAME         reads NAME.rds only (the time taken off each job)
#   Rscript peers_r.R JOB NAME [N]      reads NAME.rds and does the job, printing its results
# Each job does what the command it is measured against computes and prints.
args <- commandArgs(trailingOnly = TRUE)
mode <- args[1]

write_text <- function(x, file) {
  # plain numbers, one row a line, as READ takes them
  write.table(x, file, row.names = FALSE, col.names = FALSE)
}

if (mode == "prepare") {
  for (n in c(1e5, 1e6)) {
    tag <- if (n == 1e5) "5" else "6"
    set.seed(20261229)
    km <- matrix(round(rnorm(n * 10), 6), ncol = 10)
    write_text(km, paste0("km", tag, ".txt"))
    saveRDS(km, paste0("km", tag, ".rds"), compress = FALSE)
    t <- round(rweibull(n, 1.5, 100), 2)
    c <- round(runif(n, 0, 200), 2)
    life <- cbind(time = pmax(pmin(t, c), 0.01), status = as.integer(t <= c))
    write_text(life, paste0("life", tag, ".txt"))
    saveRDS(life, paste0("life", tag, ".rds"), compress = FALSE)
    x <- matrix(round(rnorm(n * 5), 6), ncol = 5)
    eta <- 0.5 + x %*% c(0.8, -0.5, 0.3, 0.2, -0.1)
    y <- as.integer(runif(n) < 1 / (1 + exp(-eta)))
    blog <- cbind(y, x)
    write_text(blog, paste0("blog", tag, ".txt"))
    saveRDS(blog, paste0("blog", tag, ".rds"), compress = FALSE)
  }
  for (n in c(5000, 10000)) {
    set.seed(n)
    clu <- matrix(round(rnorm(n * 3), 6), ncol = 3)
    write_text(clu, paste0("clu", n, ".txt"))
    saveRDS(clu, paste0("clu", n, ".rds"), compress = FALSE)
  }
  for (n in c(1e5, 1e6, 1e7)) {
    set.seed(1)
    saveRDS(rnorm(n), paste0("norm", round(log10(n)), ".rds"), compress = FALSE)
  }
  for (n in c(1e5, 1e6)) {
    set.seed(2)
    saveRDS(as.data.frame(matrix(rnorm(n * 10), ncol = 10)), paste0("wide", round(log10(n)), ".rds"),
            compress = FALSE)
  }
  for (n in c(1e6, 1e7)) {
    set.seed(3)
    saveRDS(data.frame(x = rnorm(n), g = sample(1:4, n, replace = TRUE)), paste0("unst", round(log10(n)), ".rds"),
            compress = FALSE)
  }
  quit(save = "no")
}

if (mode == "preparecsv") {
  # 10 numeric columns with a line of names, as a user exports a data frame
  for (n in c(1e5, 1e6)) {
    set.seed(4)
    write.csv(as.data.frame(matrix(round(rnorm(n * 10, 50, 10), 6), ncol = 10)),
              paste0("wopen", round(log10(n)), ".csv"), row.names = FALSE)
  }
  quit(save = "no")
}

if (mode == "preparelarge") {
  set.seed(20261231)
  n <- 1e7
  t <- round(rweibull(n, 1.5, 100), 2)
  c <- round(runif(n, 0, 200), 2)
  life <- cbind(time = pmax(pmin(t, c), 0.01), status = as.integer(t <= c))
  write_text(life, "life7.txt")
  saveRDS(life, "life7.rds", compress = FALSE)
  for (n in c(1e6, 1e7)) {
    set.seed(6)
    saveRDS(as.data.frame(matrix(rnorm(n * 4), ncol = 4)), paste0("four", round(log10(n)), ".rds"),
            compress = FALSE)
  }
  quit(save = "no")
}

if (mode == "prepareproject") {
  # as many data frames of 5 normal columns as the project job's worksheets
  sheets <- as.integer(args[2])
  for (n in c(1e4, 1e5)) {
    set.seed(5)
    frames <- lapply(seq_len(sheets), function(k) as.data.frame(matrix(rnorm(n * 5), ncol = 5)))
    saveRDS(frames, paste0("proj", round(log10(n)), ".rds"), compress = FALSE)
  }
  quit(save = "no")
}

name <- args[2]
x <- if (name == "none") NULL else readRDS(paste0(name, ".rds"))
n <- if (length(args) >= 3) as.numeric(args[3]) else 0
if (mode == "load") quit(save = "no")

if (mode == "kmeans") {
  # MacQueen's passes until nothing moves, from the first 5 rows, as KMEANS runs them
  km <- kmeans(x, x[1:5, ], algorithm = "MacQueen", iter.max = 100000)
  print(km$size); print(km$withinss); print(km$centers)
} else if (mode == "kmeansdefault") {
  # R's default algorithm (Hartigan-Wong) from the same centres, allowed to converge
  km <- kmeans(x, x[1:5, ], iter.max = 1000)
  print(km$size); print(km$withinss); print(km$centers)
} else if (mode == "kmeanscheck") {
  a <- kmeans(x, x[1:5, ], algorithm = "MacQueen", iter.max = 100000)
  b <- kmeans(x, x[1:5, ], iter.max = 1000)
  cat(identical(a$cluster, b$cluster), "\n")
} else if (mode == "save") {
  saveRDS(x, "saved4.rds", compress = FALSE)
} else if (mode == "cluobs") {
  h <- hclust(dist(x), method = "average")
  print(table(cutree(h, 4)))
} else if (mode == "km") {
  suppressMessages(library(survival))
  f <- survfit(Surv(x[, 1], x[, 2]) ~ 1)
  print(f, rmean = "common")
  print(quantile(f, c(0.25, 0.5, 0.75), conf.int = FALSE))
} else if (mode == "weibull") {
  suppressMessages(library(survival))
  f <- survreg(Surv(x[, 1], x[, 2]) ~ 1, dist = "weibull")
  print(summary(f)$table); print(f$loglik)
} else if (mode == "blog") {
  d <- as.data.frame(x)
  f <- glm(y ~ ., family = binomial, data = d)
  print(summary(f)$coefficients); print(logLik(f))
} else if (mode == "histogram") {
  png(tempfile(fileext = ".png"))
  hist(x)
  invisible(dev.off())
} else if (mode == "boxplot") {
  png(tempfile(fileext = ".png"))
  boxplot(x)
  invisible(dev.off())
} else if (mode == "sort") {
  s <- sort(x)
  print(s[c(1, length(s))])
} else if (mode == "let") {
  y <- x^3 + 2 * x - 1
  print(y[1])
} else if (mode == "stack") {
  # two columns one under the other, with the number of each value's column
  s <- c(x[[1]], x[[2]])
  g <- rep(1:2, each = nrow(x))
  print(c(length(s), sum(g)))
} else if (mode == "unstack") {
  # the values split by their subscripts, one vector a subscript
  s <- split(x$x, x$g)
  print(lengths(s))
} else if (mode == "setloop") {
  # a loop setting one element of a 10^6-long vector a turn
  v <- numeric(1e6)
  for (k in seq_len(n)) v[k] <- k
  print(sum(v))
} else if (mode == "addloop") {
  k1 <- 0
  for (k2 in seq_len(n)) k1 <- k1 + k2
  print(k1)
} else if (mode == "setloopbase") {
  v <- numeric(1e6)
  print(sum(v))
} else if (mode == "wopen") {
  d <- read.csv(paste0("wopen", round(log10(n)), ".csv"))
  print(dim(d))
} else if (mode != "retrieve" && mode != "project") {
  stop("unknown job ", mode)
}
