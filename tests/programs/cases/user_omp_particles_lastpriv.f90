module particle_mod
  implicit none
  type particle
    real :: x, y, vx, vy
    integer :: id
    character(len=6) :: tag
  end type particle
  type box
    real :: lo(2), hi(2)
    integer :: hits
  end type box
contains
  subroutine advance(p, dt, b)
    type(particle), intent(inout) :: p
    real, intent(in) :: dt
    type(box), intent(inout) :: b
    p%x = p%x + dt * p%vx
    p%y = p%y + dt * p%vy
    if (p%x < b%lo(1) .or. p%x > b%hi(1)) then
      p%vx = -p%vx
      b%hits = b%hits + 1
    end if
    if (p%y < b%lo(2) .or. p%y > b%hi(2)) then
      p%vy = -p%vy
      b%hits = b%hits + 1
    end if
  end subroutine advance
end module particle_mod

program user_omp_particles_lastpriv
  use particle_mod
  implicit none
  integer, parameter :: np = 40
  type(particle) :: parts(np), last, proto
  type(box) :: wall
  real :: dt, scale(3)
  integer :: i, step, total_hits, ilast
  character(len=6) :: lasttag

  proto = particle(0.0, 0.0, 0.0, 0.0, 0, 'proto ')
  wall%lo = (/ -1.0, -1.0 /)
  wall%hi = (/ 1.0, 1.0 /)
  wall%hits = 0
  scale = (/ 0.5, 0.25, 0.125 /)
  dt = 0.125
  total_hits = 0

!$omp parallel do firstprivate(proto, scale) lastprivate(last, ilast)
  do i = 1, np
    proto%id = i
    proto%x = scale(1) * real(mod(i, 5)) - 1.0
    proto%y = scale(2) * real(mod(i, 7)) - 0.75
    proto%vx = scale(3) * real(mod(3*i, 11) - 5)
    proto%vy = scale(3) * real(mod(5*i, 9) - 4)
    write(proto%tag, '(a,i3.3)') 'p-', i
    parts(i) = proto
    last = proto
    ilast = i
  end do
!$omp end parallel do

  write(*,'(a,i4,1x,a)') 'last built', ilast, last%tag
  write(*,'(a,4f9.4)') 'last state', last%x, last%y, last%vx, last%vy
  write(*,'(a,i4,1x,a)') 'proto after', proto%id, proto%tag

  do step = 1, 30
!$omp parallel do firstprivate(wall) reduction(+:total_hits)
    do i = 1, np
      wall%hits = 0
      call advance(parts(i), dt, wall)
      total_hits = total_hits + wall%hits
    end do
!$omp end parallel do
  end do

!$omp parallel do lastprivate(lasttag)
  do i = 1, np
    lasttag = parts(i)%tag
    parts(i)%tag(1:1) = 'q'
  end do
!$omp end parallel do

  write(*,'(a,i6)') 'wall hits', total_hits
  write(*,'(a,i3)') 'wall%hits outside', wall%hits
  write(*,'(a,a)') 'lasttag ', lasttag
  do i = 1, np, 9
    write(*,'(i3,1x,a,4f10.5)') parts(i)%id, parts(i)%tag, parts(i)%x, &
         parts(i)%y, parts(i)%vx, parts(i)%vy
  end do
  write(*,'(a,2f12.5)') 'centroid', sum(parts%x)/np, sum(parts%y)/np
end program user_omp_particles_lastpriv
