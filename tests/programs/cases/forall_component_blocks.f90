program forall_components
  implicit none
  type vec3
     real(8) :: x, y, z
  end type vec3
  type item
     character(len=6) :: name
     type(vec3) :: pos, vel
     integer :: tag(3)
     real(8) :: mass
  end type item
  type(item) :: p(4)
  integer :: i
  forall (i = 1:4)
     p(i)%name = 'none'
     p(i)%pos = vec3(0d0, 0d0, 0d0)
     p(i)%vel = vec3(0d0, 0d0, 0d0)
     p(i)%tag = 0
     p(i)%mass = -1d0
  end forall
  ! several statements: each assigns its component only
  forall (i = 1:4)
     p(i)%pos = vec3(1d0*i, 2d0, 3d0)
     p(i)%vel = vec3(4d0, 5d0*i, 6d0)
     p(i)%name = achar(64 + i) // 'xy'
  end forall
  print '(a6,6f6.1,3i3,f6.1)', p
  ! right sides reading other elements: values kept before the stores
  forall (i = 1:4)
     p(i)%pos = p(5 - i)%vel
     p(i)%name = p(5 - i)%name(1:2) // '-' // p(i)%name(1:3)
     p(i)%tag = (/ i, 2*i, 3*i /) + p(i)%tag
  end forall
  print '(a6,6f6.1,3i3,f6.1)', p
  forall (i = 1:3) p(i)%vel%y = p(i + 1)%vel%y + p(i)%pos%x
  print '(a6,6f6.1,3i3,f6.1)', p
end program forall_components
