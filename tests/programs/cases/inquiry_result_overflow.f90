! INTEGER and REAL operations on the results of numeric inquiry intrinsics
! fold as operations on constants do: a result out of range is refused,
! one in range is not.
program p
  integer :: i, n
  integer(8) :: k
  real :: x
  n = 2
  i = huge(1) * 2
  i = digits(1) * 100000000
  i = 1 + huge(i)
  i = -huge(1) - 2
  k = huge(k) + huge(1_8)
  x = huge(x) * 2.0
  i = 2147483647 * 2
  i = huge(1) - 1 + 1
  i = -huge(1) - 1
  i = huge(1) * n
  k = huge(1_8) / 2 + digits(1) * 10000000
  x = huge(x) / 2.0 + epsilon(x) * real(radix(x))
  print *, i, k, x
end program
