program character_component_rearranging
  implicit none
  type inner
    character(len=4) :: tag(4)
  end type inner
  type outer
    type(inner) :: in
    character(len=3), pointer :: p(:)
    character(len=2), allocatable :: q(:)
  end type outer
  type(inner) :: r(2)
  type(outer) :: o
  logical :: m(4) = (/ .true., .false., .true., .true. /)
  r(1)%tag = (/ 'tree', 'rock', 'sand', 'fern' /)
  r(2)%tag = (/ 'sand', 'moss', 'fern', 'bark' /)
  o%in = r(2)
  allocate (o%p(3), o%q(4))
  o%p = (/ 'ivy', 'oak', 'elm' /)
  o%q = (/ 'ab', 'zy', 'cd', 'ba' /)
  write (*, '(4(a,"|"))') pack(r(1)%tag, r(1)%tag /= 'rock')
  write (*, '(4(a,"|"))') cshift(r(1)%tag, 1), eoshift(o%in%tag, -1, 'none')
  write (*, '(4(a,"|"))') minval(r(2)%tag), maxval(o%in%tag), maxval(o%p), minval(o%q)
  write (*, '(4i3)') maxloc(r(2)%tag), minloc(o%p), maxloc(o%q, mask=o%q < 'z')
  write (*, '(4(a,"|"))') unpack(o%q(2:4), m(2:4), o%q(1:3)), pack(o%p, o%p > 'f')
  write (*, '(4(a,"|"))') reshape(o%in%tag, (/ 2, 2 /), order=(/ 2, 1 /))
  write (*, '(4(a,"|"))') spread(o%p(2), 1, 2), merge(r(1)%tag, r(2)%tag, m)
  write (*, '(4(a,"|"))') cshift(pack(r(2)%tag, m), 1), unpack(cshift(o%q, 1), m, r(1)%tag(:)(1:2))
end program character_component_rearranging
