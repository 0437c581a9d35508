program main
  use shift, only: shifted => helper
  implicit none
  write(*,'(i0)') helper(4)
  write(*,'(f6.1)') area(2.0)
  write(*,'(i0)') twice(3)
contains
  ! Internal procedures named as the ones they call through renames.
  integer function helper(x)
    integer, intent(in) :: x
    helper = shifted(x) * 10
  end function
  real function area(r)
    use shift, only: shifted_area => area
    real, intent(in) :: r
    area = shifted_area(r) * 2
  end function
  ! Its base is scale's helper, not the host's.
  integer function twice(x)
    use scale, only: base => helper
    integer, intent(in) :: x
    twice = 2 * base(x)
  end function
end program main
