program tb
  call s(0)
end program
subroutine s(n)
  integer :: n, k
  call errtra()
  k = 5 / n
  print *, k
end subroutine
