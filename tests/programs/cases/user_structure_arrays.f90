program structure_arrays
  implicit none
  type point
    real :: xy(2)
  end type point
  type polygon
    character(len=8) :: name
    integer :: nv
    type(point) :: v(5)
  end type polygon
  type(polygon) :: shapes(3), copy(3)
  integer :: i, j, idx(2)
  real :: area

  do i = 1, 3
    shapes(i)%name = 'shape'
    write (shapes(i)%name(6:6), '(i1)') i
    shapes(i)%nv = i + 2
    do j = 1, 5
      shapes(i)%v(j)%xy = (/ cos(1.2566371 * (j - 1)) * i, sin(1.2566371 * (j - 1)) * i /)
    end do
  end do
  idx = (/ 3, 1 /)
  shapes(idx)%v(2)%xy(1) = (/ -1.0, -2.0 /)
  write (*, '(a, 3f7.3)') 'v(2)%xy(1) ', shapes%v(2)%xy(1)
  write (*, '(a, 3i3)') 'nv ', shapes%nv
  copy = shapes(3:1:-1)
  write (*, '(3(1x, a))') copy%name
  copy(2) = copy(1)
  write (*, '(a, l1)') 'whole copy ', all(copy(2)%v(3)%xy == shapes(3)%v(3)%xy)
  do i = 1, 3
    area = 0.0
    do j = 1, shapes(i)%nv
      area = area + shapes(i)%v(j)%xy(1) * shapes(i)%v(1 + mod(j, shapes(i)%nv))%xy(2) &
                  - shapes(i)%v(1 + mod(j, shapes(i)%nv))%xy(1) * shapes(i)%v(j)%xy(2)
    end do
    write (*, '(a, a, f8.3)') trim(shapes(i)%name), ' twice area ', nint(area * 100.0) / 100.0
  end do
  write (*, '(a, f8.3)') 'max |y| ', maxval(abs(shapes(2)%v%xy(2)))
  write (*, '(a, 5f7.2)') 'x of shape 2 ', shapes(2)%v%xy(1)
  write (*, '(a, 3f7.2)') 'sum over shapes of v(1)%xy(1) ', shapes%v(1)%xy(1)
end program structure_arrays
