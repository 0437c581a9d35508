! Compares of values loaded from memory with constants, in each INTEGER
! kind up to 4 bytes and LOGICAL, at the ends of the kinds, where a
! compare of the wrong width would read the neighbouring bytes.
program mpb_compare_memory
  implicit none
  integer(1) :: b(6)
  integer(2) :: h(6)
  integer :: w(6), i, nb, nh, nw, nl
  logical :: l(6)
  b = (/ (-127_1 - 1_1), 127_1, 0_1, -1_1, 5_1, 1_1 /)
  h = (/ (-32767_2 - 1_2), 32767_2, 0_2, -1_2, 300_2, 1_2 /)
  w = (/ -huge(1) - 1, huge(1), 0, -1, 70000, 1 /)
  l = (/ .true., .false., .true., .true., .false., .false. /)
  nb = 0; nh = 0; nw = 0; nl = 0
  do i = 1, 6
    if (b(i) == (-127_1 - 1_1)) nb = nb + 1
    if (b(i) > 126_1) nb = nb + 10
    if (b(i) < 0_1) nb = nb + 100
    if (b(i) /= 0_1) nb = nb + 1000
    if (h(i) == (-32767_2 - 1_2)) nh = nh + 1
    if (h(i) >= 32767_2) nh = nh + 10
    if (h(i) < 0_2) nh = nh + 100
    if (h(i) /= 0_2) nh = nh + 1000
    if (w(i) == -huge(1) - 1) nw = nw + 1
    if (w(i) > 69999) nw = nw + 10
    if (w(i) < 0) nw = nw + 100
    if (w(i) /= 0) nw = nw + 1000
    if (l(i)) nl = nl + 1
    if (.not. l(i)) nl = nl + 10
  end do
  print *, nb, nh, nw, nl
end program
