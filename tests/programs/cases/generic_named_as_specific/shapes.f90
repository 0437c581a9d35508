! Generic names that are also the names of one of their specifics.
module gnas_shapes
  implicit none
  private
  public :: show, width, area, inside
  interface show
     module procedure show, show_all
  end interface
  interface width
     module procedure width, width_all
  end interface
  interface area
     module procedure area_all, area
  end interface
contains
  recursive subroutine show(a)
    real, intent(in) :: a
    print '(a,f6.2)', 'one', a
    ! the generic inside its own specific
    if (a > 1.5) call show((/ a, -a /))
  end subroutine show
  subroutine show_all(a)
    real, intent(in) :: a(:)
    print '(a,3f6.2)', 'all', a
    if (size(a) > 2) call show(a(1))
  end subroutine show_all
  recursive function width(a) result(w)
    real, intent(in) :: a
    real :: w
    w = 2*a
    if (a > 5) w = sum(width((/ a, 1.0 /)))
  end function width
  function width_all(a) result(w)
    real, intent(in) :: a(:)
    real :: w(size(a))
    w = 3*a
  end function width_all
  real function area(a, b)
    real, intent(in) :: a, b
    area = a*b
  end function area
  real function area_all(a)
    real, intent(in) :: a(:,:)
    area_all = sum(a)
  end function area_all
  subroutine inside()
    print '(a,f6.2,2f6.2,f6.2)', 'inside', width(1.5), width((/ 1.0, 2.0 /)), &
         area(reshape((/ 1.0, 2.0, 3.0, 4.0 /), (/ 2, 2 /)))
  end subroutine inside
end module gnas_shapes
