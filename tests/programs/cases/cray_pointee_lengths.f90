! A CHARACTER pointee whose length comes from a dummy gets it at each entry
! (gfortran -fcray-pointer stops on this form; the lines follow the rule
! that the pointee is the length's first characters of the pointer's target).
subroutine mark(n, k)
  integer :: n, k
  character(len=n) :: c
  character(len=8) :: d
  pointer (ip, c)
  d = 'abcdefgh'
  ip = loc(d)
  c(n:n) = '*'
  write (*, '(A,1X,A,I3,I3)') d, c, len(c), k
end subroutine

program cray_pointee_lengths
  integer :: i
  do i = 1, 3
    call mark(i + 2, i)
  end do
end program
