! Module procedures with CHARACTER dummies whose length is a bound form
! that reads another CHARACTER dummy of assumed or constant length: COUNT
! of a comparison of an assumed-length array, MERGE by a comparison of a
! constant-length scalar, SIZE of PACK of an array of constant length; the
! USE in the main program takes them and each call passes longer actuals.
module dummy_bound_lengths
  implicit none
contains
  subroutine words(w, d)
    character(len=*), intent(in) :: w(:)
    character(len=count(w /= ' ')) :: d
    write (*, '(a, i4)') d, len(d)
  end subroutine
  subroutine first(c, d)
    character(len=3), intent(in) :: c
    character(len=merge(len_trim(c), 1, c /= ' ')) :: d
    write (*, '(a, i4)') d, len(d)
  end subroutine
  subroutine later(w, k, d)
    character(len=2), intent(in) :: w(:)
    integer, intent(in) :: k
    character(len=size(pack(w, w > 'b')) + k) :: d
    write (*, '(a, i4)') d, len(d)
  end subroutine
end module

program module_dummy_bound_lengths
  use dummy_bound_lengths
  implicit none
  character(len=3) :: w(4) = (/ 'ab ', '   ', 'c  ', '   ' /)
  character(len=2) :: v(3) = (/ 'ax', 'cd', 'zz' /)
  call words(w, 'xyz')
  call words(w(2:2), 'xyz')
  call first('ab    x', 'pqrs')
  call first('      x', 'pqrs')
  call later(v, 1, 'uvwxyz')
  call later(v(1:1), 0, 'uvwxyz')
end program
