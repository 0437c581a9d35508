module shapes
  implicit none
  type :: rect
    real :: w = 1.0, h = 1.0
    character(len=8) :: label = 'rect'
    character(len=3) :: code = 'abcdef'
  end type
contains
  subroutine describe(r)
    type(rect), intent(in) :: r
    write(*,'(a,"|",a,"|",a,f8.3)') 'shape', r%label, r%code, r%w * r%h
  end subroutine
end module
program geo
  use shapes
  implicit none
  type(rect) :: rs(2)
  rs(2)%w = 2.0; rs(2)%label = 'wide'
  call describe(rs(1))
  call describe(rs(2))
end program
