! -Hu: reads of an open loop's DO variable of a small kind are not checked,
! whose values pass through the undefined fill's (-117, -29813); other
! variables read in the loop still are.
program checks_small_do_variables
  implicit none
  integer(1) :: b
  integer(2) :: h
  integer :: n, m, k, t(-128:127)
  n = 0
  m = 0
  do b = -127_1, 126_1
    if (b < -5_1 .or. b > 100_1) n = n + 1
    t(b) = int(b) * 2
  end do
  do h = -29999_2, -29000_2, 2_2
    if (h == -29813_2) m = m + 1
  end do
  print *, n, m, t(-117), b, h
  do b = 1_1, 2_1
    n = n + k
  end do
end program checks_small_do_variables
