program orbits
  use vectors3
  implicit none
  type(body) :: sys(3)
  type(vec3) :: v(4), w(4), acc(3), c
  real(wp) :: arr(3), dt, e0, e1
  integer :: i, j, step

  v = (/ ex, ey, ex + ey, -ex /)
  w = 2.0_wp * v
  write (*, '(a, 4f6.1)') 'norms ', norm(w)
  write (*, '(a, 4f6.1)') 'dots  ', v .dot. w
  write (*, '(a, 4l2)') 'equal ', (w / 2.0_wp) == v
  c = ex .cross. ey
  write (*, '(a, 3f6.1)') 'x cross y ', c
  arr = c - 3.0_wp * ex
  write (*, '(a, 3f6.1)') 'as array ', arr
  c = (/ 1.5_wp, -2.0_wp, 0.25_wp /)
  write (*, '(a, 3f7.2)') 'from array ', c%x, c%y, c%z
  write (*, '(a, 3f7.2)') 'triple ', ex .dot. (ey .cross. c), (ex .cross. ey) .dot. c, -c%z
  w(2:4) = w(1:3) + v(2:4)
  write (*, '(a, 4(3f5.1, 2x))') 'shifted ', w
  write (*, '(a, 4f5.1)') 'component section ', w(:)%x

  sys(1) = body('sun   ', 100.0_wp, origin, origin)
  sys(2) = body('planet', 1.0_wp, vec3(10.0_wp, 0.0_wp, 0.0_wp), vec3(0.0_wp, 3.0_wp, 0.0_wp))
  sys(3) = body('moon  ', 0.01_wp, vec3(10.5_wp, 0.0_wp, 0.0_wp), vec3(0.0_wp, 3.5_wp, 0.0_wp))
  c = centre_of_mass(sys)
  write (*, '(a, 3f10.5)') 'centre ', c
  e0 = kinetic(sys)
  write (*, '(a, f10.5)') 'kinetic ', e0
  dt = 1.0e-3_wp
  do step = 1, 2000
    do i = 1, 3
      acc(i) = origin
      do j = 1, 3
        if (i == j) cycle
        acc(i) = acc(i) + sys(j)%mass * (sys(j)%pos - sys(i)%pos) / norm(sys(j)%pos - sys(i)%pos)**3
      end do
    end do
    sys%vel = sys%vel + dt * acc
    sys%pos = sys%pos + dt * sys%vel
  end do
  write (*, '(a, f8.3)') 'planet radius ', nint(norm(sys(2)%pos - sys(1)%pos) * 100.0_wp) / 100.0_wp
  e1 = kinetic(sys)
  write (*, '(a, l1)') 'kinetic changed less than 5%: ', abs(e1 - e0) < 0.05_wp * e0
  write (*, '(a, 3a7)') 'names ', sys%name
  write (*, '(a, l1)') 'centre moved little: ', norm(centre_of_mass(sys) - c) < 0.1_wp
end program orbits
