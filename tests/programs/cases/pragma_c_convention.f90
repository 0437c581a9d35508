! $PRAGMA C gives a subroutine, and the calls of it, the C calling
! convention (and the C spelling of its name).
subroutine addto(a, b)
!$PRAGMA C (addto)
  integer :: a, b
  a = a + b
end subroutine

program p
!$PRAGMA C (addto)
  integer :: k, j
  k = 1
  do j = 1, 3
    call addto(k, 41)
  end do
  print *, k
end program
