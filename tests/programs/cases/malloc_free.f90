! MALLOC and FREE under -Nmallocfree: MALLOC(SIZE) of any INTEGER kind
! returns the address of new storage (an INTEGER(4) on this 32-bit target),
! which FREE releases. gfortran's MALLOC gives addresses that are not zero
! and differ while the blocks are held; its addresses are 8 bytes on a
! 64-bit host, so the lines are by that rule.
program malloc_free
  implicit none
  integer :: p(3), i
  integer(8) :: n8
  integer(2) :: n2
  n8 = 40
  n2 = 8
  p(1) = malloc(n8)
  p(2) = malloc(n2 * 2_2)
  p(3) = malloc(12)
  print '(3L2)', (p(i) /= 0, i = 1, 3)
  print '(3L2)', p(1) /= p(2), p(2) /= p(3), p(1) /= p(3)
  do i = 1, 3
    call free(p(i))
  end do
end program
