# R's side of bench/session_jobs.cpp, run in the folder of its data files: prints the seconds
# of one job (best of three), the reading of the data excluded.
#   Rscript session_jobs_r.R table|cor|save|load|glm|sort|describe|oneway
job <- commandArgs(trailingOnly = TRUE)[1]
best <- function(f) min(sapply(1:3, function(i) system.time(f())[["elapsed"]]))
if (job == "glm") {
  d <- read.table("blog.txt", col.names = c("y", "x1", "x2", "f", "g"))
  d$f <- factor(d$f)
  d$g <- factor(d$g)
  s <- best(function() glm(y ~ x1 + x2 + f + g, family = binomial, data = d))
} else if (job == "sort" || job == "describe") {
  x <- scan("big.txt", quiet = TRUE)
  if (job == "sort") {
    s <- best(function() sort(x))
  } else {
    s <- best(function() c(length(x), mean(x), median(x), mean(x, trim = 0.05), sd(x), min(x), max(x),
                           quantile(x, c(0.25, 0.75), type = 6)))
  }
} else if (job == "oneway") {
  d <- read.table("groups.txt", col.names = c("y", "g"))
  d$g <- factor(d$g)
  s <- best(function() summary(aov(y ~ g, data = d)))
} else if (job == "table") {
  d <- read.table("fac.txt")
  s <- best(function() { t <- table(d$V1, d$V2); chisq.test(t) })
} else {
  d <- read.table("num.txt")
  if (job == "cor") {
    m <- as.matrix(d)
    s <- best(function() cor(m))
  } else {
    s <- best(function() saveRDS(d, "bench.rds", compress = FALSE))
    if (job == "load")
      s <- best(function() readRDS("bench.rds"))
    invisible(file.remove("bench.rds"))
  }
}
cat(s, "\n")
