where (m)
elsewhere (n) blk
elsewhere blk
else where
end where blk
end
