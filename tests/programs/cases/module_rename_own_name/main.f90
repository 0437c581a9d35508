program main
  use shift, only: helper
  implicit none
  write(*,'(i0)') helper(4)
  write(*,'(f6.1)') area(2.0)
  write(*,'(i0)') twice(3)
contains
  ! An internal procedure named as the one it calls through a rename.
  real function area(r)
    use shift, only: shifted_area => area
    real, intent(in) :: r
    area = shifted_area(r) * 2
  end function
  integer function twice(x)
    use scale, only: base => helper
    integer, intent(in) :: x
    twice = 2 * base(x)
  end function
end program main
