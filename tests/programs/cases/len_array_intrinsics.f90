! LEN of the CHARACTER results of the array intrinsics: the length of the
! argument whose elements they hold (MOLD's for TRANSFER), of constant,
! assumed and substring lengths, of nested references, keyword arguments
! and zero-size results; the functions are not called for it.
program len_array_intrinsics
  implicit none
  character(len=5) :: c
  character(len=3) :: a(4), b(4), m(2, 2)
  logical :: mask(4)
  c = 'abc'
  a = (/ 'ab1', 'cd2', 'ef3', 'gh4' /)
  b = 'xyz'
  m = reshape(a, (/ 2, 2 /))
  mask = (/ .true., .false., .true., .false. /)
  print '(8i3)', len(spread(c, 1, 2)), len(spread(a, 2, 3)), len(reshape(a, (/ 2, 2 /))), &
      len(transpose(m)), len(pack(a, mask)), len(unpack(a(1:2), mask, b)), len(cshift(a, 1)), &
      len(eoshift(a, -1, 'zzz'))
  print '(8i3)', len(merge(a, b, mask)), len(transfer(a, 'abcdefg', 2)), len(spread(a(2:3)(1:2), 1, 2)), &
      len(spread(ncopies=2, dim=1, source=c)), len(pack(a, .false.)), len(spread(trim(c) // 'xy', 1, 2)), &
      len(cshift(spread(a(1)(2:3), 1, 4), 1)), len(reshape(spread(c, 1, 4), (/ 2, 2 /)))
  call takes(c, a)
contains
  subroutine takes(s, v)
    character(len=*), intent(in) :: s, v(:)
    print '(4i3)', len(spread(s, 1, 3)), len(reshape(v, (/ 2, 2 /))), len(pack(v(2:), .true.)), &
        len(eoshift(v, 1))
  end subroutine takes
end program len_array_intrinsics
