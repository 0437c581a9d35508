program read_config
  use sim_config
  implicit none
  integer :: ios, nact
  real :: centroid(3)
  read(*, nml=setup, iostat=ios)
  write(*,'(a,i2)') 'setup read, iostat', ios
  read(*, nml=instruments, iostat=ios)
  write(*,'(a,i2)') 'instruments read, iostat', ios
  call show()
  nact = count(probes%active)
  if (nact > 0) then
    centroid(1) = sum(probes%pos(1), mask=probes%active) / nact
    centroid(2) = sum(probes%pos(2), mask=probes%active) / nact
    centroid(3) = sum(probes%pos(3), mask=probes%active) / nact
    write(*,'(a,i2,a,3f8.3)') 'active', nact, ' centroid', centroid
  end if
  write(*,'(a,f9.4)') 'cells weighted', product(real(grid)) * sum(weights, mask=weights > 0.0)
  ! a second setup group overrides only what it names
  read(*, nml=setup, iostat=ios)
  write(*,'(a,i2)') 'second setup, iostat', ios
  write(*,'(a,3i4,1x,4l2)') 'now', grid, flags
  write(*,'(a,3(1x,a))') 'tags', (trim(tags(ios+1)), ios = 0, 2)
  ! a group that is not in the input ends the file
  read(*, nml=setup, iostat=ios)
  write(*,'(a,l2)') 'end of file seen', ios < 0
end program read_config
