module shapes_mod
  use base_kinds, only: rk, shape, pi, count_made => created
  implicit none
  private
  public :: make, area, describe, shape, rk, total_area, made
  interface area
    module procedure area_one, area_many
  end interface
contains
  function make(kind, d1, d2) result(s)
    character(len=*), intent(in) :: kind
    real(rk), intent(in) :: d1
    real(rk), intent(in), optional :: d2
    type(shape) :: s
    s%kind = kind
    s%dims(1) = d1
    if (present(d2)) then
      s%dims(2) = d2
    else
      s%dims(2) = d1
    end if
    count_made = count_made + 1
  end function make
  real(rk) function area_one(s)
    type(shape), intent(in) :: s
    select case (trim(s%kind))
    case ('circle')
      area_one = pi * s%dims(1) ** 2
    case ('rect', 'square')
      area_one = s%dims(1) * s%dims(2)
    case ('triangle')
      area_one = 0.5_rk * s%dims(1) * s%dims(2)
    case default
      area_one = -1.0_rk
    end select
  end function area_one
  function area_many(s) result(a)
    type(shape), intent(in) :: s(:)
    real(rk) :: a(size(s))
    integer :: i
    do i = 1, size(s)
      a(i) = area_one(s(i))
    end do
  end function area_many
  real(rk) function total_area(s)
    type(shape), intent(in) :: s(:)
    total_area = sum(area(s))
  end function total_area
  integer function made()
    made = count_made
  end function made
  subroutine describe(s, unit)
    type(shape), intent(in) :: s
    integer, intent(in) :: unit
    write(unit, '(a8,2f8.3,f10.4)') s%kind, s%dims, area(s)
  end subroutine describe
end module shapes_mod
