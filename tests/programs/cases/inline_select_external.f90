! Under -x- every group is compiled in its own pass; the calls of external
! procedures and of contained ones stay correct calls.
subroutine accumulate(s, v, n)
  implicit none
  integer, intent(in) :: n
  real, intent(inout) :: s
  real, intent(in) :: v(n)
  integer :: i
  do i = 1, n
    s = s + v(i)
  end do
end subroutine accumulate

integer function cube(i)
  implicit none
  integer, intent(in) :: i
  cube = i * i * i
end function cube

program inline_select_external
  implicit none
  interface
    integer function cube(i)
      integer, intent(in) :: i
    end function cube
  end interface
  real :: s, v(3)
  integer :: k
  s = 0.5
  v = (/ 1.0, 2.0, 3.5 /)
  call accumulate(s, v, 3)
  write (*, '(a, f8.3)') 'sum:', s
  k = cube(3) + cube(-2)
  write (*, '(a, i6)') 'cube:', k
  call note(k)
contains
  subroutine note(n)
    integer, intent(in) :: n
    write (*, '(a, i6)') 'note:', n + 1
  end subroutine note
end program inline_select_external
