! PRIVATE copies of an array, a CHARACTER scalar and a CHARACTER array
! (written by an internal WRITE, passed to LEN_TRIM, taken in substrings)
! and a REDUCTION over an array: the serial results at every team size.
program omp_private_arrays
  integer :: i, j, a(4), s(3), total
  character(len=6) :: tag, names(2)
  a = 0
  tag = 'master'
  total = 0
  s = 0
!$omp parallel do private(a, tag, names) reduction(+: total) reduction(+: s)
  do i = 1, 8
    do j = 1, 4
      a(j) = i * j
    end do
    write (tag, '(a, i2.2)') 'it', i
    names(1) = tag
    names(2) = tag(1:2)
    if (names(1)(3:4) == tag(3:4)) total = total + sum(a)
    s(1) = s(1) + 1
    s(2) = s(2) + i
    s(3) = s(3) + len_trim(names(2))
  end do
  print '(5i6, 1x, a)', total, a(1), s, tag
end program
