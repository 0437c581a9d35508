! options: -free
program r
include 'last_free.inc'
y = 2
end
