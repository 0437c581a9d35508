! The global check (-Eg) with the argument checks (-Ha): a constant array
! actual is passed through a copy, which the reference's record describes
! as a value.
program p
  call takes(3, (/ 1, 2, 3 /))
end program
subroutine takes(n, v)
  integer :: n, v(n)
  print *, v
end subroutine
