program main
  use wide_sizes
  implicit none
  integer(ik) :: k
  integer :: t(2, 4)
  k = 3
  write (*, '(3i12)') ramp(k)
  write (*, '(i0)') size(ramp(k + 2))
  write (*, '(4f6.2)') window(2_ik, k + 1)
  write (*, '(i0,1x,i0)') lbound(window(k, k), 1), ubound(window(k, k), 1)
  t = table(2_ik, 2)
  write (*, '(4i4)') transpose(t)
  write (*, '(i0)') sum(table(k, 1))
end program main
