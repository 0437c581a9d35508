! Function prefixes whose kind is not constant, or whose length names a
! variable that is not a dummy, are refused with their messages.
real(kind=k) function wide(k)
  integer k
  wide = 1.0
end function wide

character(len=m) function label(n)
  integer n
  label = 'x'
end function label
