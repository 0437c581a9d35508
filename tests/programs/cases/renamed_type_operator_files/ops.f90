module ops_c
  use shape_b
  implicit none
contains
  subroutine centre(ps, m)
    type(poly), intent(inout) :: ps(:)
    integer, intent(in) :: m
    integer :: i, k
    do i = 1, m
      ps(i)%c = origin
      do k = 1, ps(i)%n
        ps(i)%c = ps(i)%c + ps(i)%v(k)
      end do
    end do
  end subroutine
  real function total(ps)
    type(poly), intent(in) :: ps(:)
    integer :: i
    total = 0
    do i = 1, size(ps)
      total = total + (ps(i)%c .dot. ps(i)%c)
    end do
  end function
end module ops_c
