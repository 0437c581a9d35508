x = (10'2)
call s(k'3)
y = 1
end
