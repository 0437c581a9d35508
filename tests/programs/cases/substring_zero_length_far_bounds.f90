! Zero-length substrings whose bounds lie far apart (end - start + 1 below
! the INTEGER range): length 0 everywhere, nothing read or stored.
program substring_zero_len_far_bounds
  implicit none
  character(len=5) :: s, a(2)
  character(len=12) :: t
  character(len=3) :: src = 'xyz'
  integer :: i, j, k
  do k = 1, 4
    read (*, *) i, j
    s = 'abcde'
    a = (/ 'fghij', 'klmno' /)
    t = '[' // s(i:j) // a(2)(i:j) // ']'
    write (*, '(a,i0,a,i0,a,3i3,1x,a)') 's(', i, ':', j, ')', len(s(i:j)), &
         length_of(s(i:j)), dummy_length(s, i, j), trim(t)
    read (src, '(a)') s(i:j)
    write (s(i:j), '(a)') ''
    print *, s, ' ', index(s(i:j), 'c')
  end do
contains
  integer function length_of(c)
    character(len=*), intent(in) :: c
    length_of = len(c)
  end function
  integer function dummy_length(c, i, j)
    character(len=*), intent(in) :: c
    integer, intent(in) :: i, j
    dummy_length = len(c(i:j))
  end function
end program
