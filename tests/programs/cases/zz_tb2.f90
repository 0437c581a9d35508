program tb2
  call r(42)
end program
recursive subroutine r(n)
  integer :: n, k
  if (n > 0) then
    call r(n - 1)
  else
    k = 5 / n
    print *, k
  end if
end subroutine
