module tid_base
  type pt
    integer :: i
    real :: x
  end type
  type sq
    sequence
    integer :: k
    real :: y
  end type
contains
  subroutine showpt(p)
    type(pt), intent(in) :: p
    print *, 'pt', p%i, p%x
  end subroutine
end module
