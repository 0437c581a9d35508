! options: -free
program r
include 'two_last_free.inc'
y = 2
end
